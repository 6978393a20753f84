#pragma once
// The quiet line under a submit button that says what is still missing: 13 px, #5D6F6A, line
// height 1.35, with 8 px above it. The caller gives the text, its alignment and the element key.

#include <QWidget>

class QLabel;

namespace corvel {

class SubmitHint final : public QWidget {
  Q_OBJECT
 public:
  static constexpr QRgb textColor = 0xFF5D6F6A;

  SubmitHint(const QString& text, Qt::Alignment alignment, const QString& key, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;

 private:
  QLabel* label_;
};

}  // namespace corvel
