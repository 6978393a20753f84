#pragma once
// The label of a button: an optional icon and a text in a centred row, or a view of the caller's
// (a progress ring while busy, say); a text squeezed below its width ends in "…". The button sets
// its foreground colour, which the icon, the text and a caller's view that draws with its palette's
// window text all take.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace corvel {

class IconView;

class ButtonLabel : public QWidget {
  Q_OBJECT
 public:
  explicit ButtonLabel(QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;
  // An icon name of the icon font; empty for none.
  void setIconName(const QString& name);
  void setIconSize(qreal pixelSize);
  // A view shown instead of icon and text (the label takes ownership); nullptr goes back to them.
  void setChild(QWidget* child);
  QWidget* child() const { return child_; }

  void setForeground(const QColor& color);
  void setTextFont(const QFont& font);

 private:
  void updateVisibility();

  QHBoxLayout* row_;
  IconView* icon_;
  QLabel* text_;
  QWidget* child_ = nullptr;
};

}  // namespace corvel
