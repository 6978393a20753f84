#pragma once
// The quiet line under a submit button that says what is still missing: 13 px, the hint text, line
// height 1.35, with 8 px above it. The caller gives the text, its alignment and the element key.

#include "app/ui/palette.h"

#include <QRgb>
#include <QWidget>

class QLabel;

namespace corvel {

class SubmitHint final : public QWidget {
  Q_OBJECT
 public:
  static constexpr QRgb textColor = palette::hintText;

  SubmitHint(const QString& text, Qt::Alignment alignment, const QString& key, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;

 private:
  QLabel* label_;
};

}  // namespace corvel
