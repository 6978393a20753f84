#pragma once
// The error box of the sign-in and sign-up forms: on the danger tint with a 14 px corner radius,
// an outlined error icon (18 px, danger text) and the text (13.5 px, text, line height 1.35) beside
// it. Assistive technologies read it as one unit. The text is shown as plain text.

#include "app/ui/palette.h"

#include <QRgb>
#include <QWidget>

class QLabel;

namespace corvel {

class FormErrorBanner final : public QWidget {
  Q_OBJECT
 public:
  static constexpr QRgb background = palette::dangerTint;
  static constexpr QRgb iconColor = palette::dangerText;
  static constexpr QRgb textColor = palette::text;

  explicit FormErrorBanner(const QString& text = {}, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* label_;
};

}  // namespace corvel
