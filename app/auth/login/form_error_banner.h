#pragma once
// The error box of the sign-in and sign-up forms: on #FBE5E0 with a 14 px corner radius, an
// outlined error icon (18 px, #B23325) and the text (13.5 px, #0F172A, line height 1.35) beside
// it. Assistive technologies read it as one unit. The text is shown as plain text.

#include <QWidget>

class QLabel;

namespace corvel {

class FormErrorBanner final : public QWidget {
  Q_OBJECT
 public:
  static constexpr QRgb background = 0xFFFBE5E0;
  static constexpr QRgb iconColor = 0xFFB23325;
  static constexpr QRgb textColor = 0xFF0F172A;

  explicit FormErrorBanner(const QString& text = {}, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* label_;
};

}  // namespace corvel
