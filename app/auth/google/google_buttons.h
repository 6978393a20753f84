#pragma once
// The two Google buttons: the full-width pill and the round one of a row of round buttons. Both
// draw the four-coloured G; each reports a press through QAbstractButton::clicked.

#include <QAbstractButton>

namespace corvel {

// "google-native-button": 56 high, a white pill with a 1 px grey outline, the G of 28, 14 of space
// and the label on one line (cut with an ellipsis). A press lays dark grey at 12% over it, a hover
// at 8%; disabled it is drawn at 38%.
class GoogleNativeButton final : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int buttonHeight = 56;
  static constexpr int logoSize = 28;
  static constexpr int logoGap = 14;

  explicit GoogleNativeButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
};

// "google-tron-button": a 48 × 48 white circle (#F1F5F9 hovered or pressed) with a 1 px grey
// outline and the G of 24; the label is its tooltip; disabled it is drawn at 38%.
class GoogleRoundButton final : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int diameter = 48;
  static constexpr int logoSize = 24;

  explicit GoogleRoundButton(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {diameter, diameter}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
};

}  // namespace corvel
