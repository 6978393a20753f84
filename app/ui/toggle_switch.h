#pragma once
// A toggle switch: a 40 × 20 track with fully rounded ends and a round thumb. On: the thumb sits at
// the end on the fill colour; off: at the start on a light track with a grey outline. The thumb
// moves over 320 ms along the press spring (at once when animations are disabled). Without a change
// handler the switch is disabled: drawn at 40%, no focus, no toggling.

#include <QColor>
#include <QWidget>
#include <functional>

class QVariantAnimation;

namespace corvel {

class ToggleSwitch : public QWidget {
  Q_OBJECT
 public:
  static constexpr int trackWidth = 40;
  static constexpr int trackHeight = 20;
  static constexpr int moveMs = 320;

  explicit ToggleSwitch(QWidget* parent = nullptr);

  bool isChecked() const { return checked_; }
  // Sets the value shown (no handler call).
  void setChecked(bool checked);
  // Called with the new value when the user toggles; none disables the switch.
  void setOnChanged(std::function<void(bool)> onChanged);
  bool isInteractive() const { return onChanged_ && isEnabled(); }
  // The fill in the on position (the brand colour unless set).
  void setOnColor(const QColor& color);
  // Where the thumb is: 0 off, 1 on.
  qreal thumbPosition() const { return position_; }

  QSize sizeHint() const override { return {trackWidth, trackHeight}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void toggle();
  void moveThumb();
  void updateInteractivity();

  bool checked_ = false;
  bool hovered_ = false;
  std::function<void(bool)> onChanged_;
  QColor onColor_;
  qreal position_ = 0;
  QVariantAnimation* move_;
};

}  // namespace corvel
