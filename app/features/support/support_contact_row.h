#pragma once
// One line of the support contacts: a 16 px icon in the brand's dark teal, 8 px, and the text,
// which can be selected and copied. It opens nothing.

#include <QString>
#include <QWidget>

namespace corvel {

class IconView;
class PlainLabel;

class SupportContactRow final : public QWidget {
  Q_OBJECT
 public:
  SupportContactRow(const QString& icon, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;

 private:
  IconView* icon_;
  PlainLabel* text_;
};

}  // namespace corvel
