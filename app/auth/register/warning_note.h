#pragma once
// A note that warns before a choice: on a pale amber box with an amber border (corner radius 14,
// padding 12), a warning icon (18 px) and the text (13 px, line height 1.4) beside it. The text is
// shown as plain text.

#include <QRgb>
#include <QWidget>

class QLabel;

namespace corvel {

class WarningNote final : public QWidget {
  Q_OBJECT
 public:
  static constexpr QRgb background = 0xFFFFF7E0;
  static constexpr QRgb border = 0xFFCA8A04;
  static constexpr QRgb iconColor = 0xFF936402;
  static constexpr QRgb textColor = 0xFF0F172A;

  WarningNote(const QString& text, const QString& key, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* label_;
};

}  // namespace corvel
