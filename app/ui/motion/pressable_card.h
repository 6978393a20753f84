#pragma once
// A card that answers the pointer: pressed, it shrinks to 0.97 (140 ms ease-out cubic, back over
// 320 ms with the press spring); hovered, it rises 2 px over 140 ms while a soft shadow fades in
// behind it. The child is the card and handles its own taps: the press is only watched, never
// taken. With animations disabled the child shows alone, without any of this.

#include "app/ui/motion/motion_frame.h"

#include <chrono>

class QVariantAnimation;

namespace corvel {

class PressableCard : public MotionFrame {
  Q_OBJECT
 public:
  static constexpr qreal pressedScale = 0.97;
  static constexpr std::chrono::milliseconds pressDown{140};
  static constexpr std::chrono::milliseconds pressUp{320};
  static constexpr std::chrono::milliseconds hoverDuration{140};
  static constexpr qreal lift = 2;
  static constexpr qreal shadowRadius = 18;

  explicit PressableCard(QWidget* child, QWidget* parent = nullptr);

  bool isPressed() const { return pressed_; }
  bool isHovered() const { return hovered_; }
  // The scale and the hover value (0..1) now.
  qreal scale() const { return scale_; }
  qreal hoverValue() const { return hover_; }
  QVariantAnimation* scaleAnimation() const { return scaleAnimation_; }
  QVariantAnimation* hoverAnimation() const { return hoverAnimation_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void watch(QObject* object);
  void setPressed(bool pressed);
  void setHovered(bool hovered);
  void apply();

  bool pressed_ = false;
  bool hovered_ = false;
  qreal scale_ = 1;
  qreal hover_ = 0;
  QVariantAnimation* scaleAnimation_;
  QVariantAnimation* hoverAnimation_;
};

}  // namespace corvel
