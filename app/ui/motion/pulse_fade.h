#pragma once
// Dims its child to 55% and back once (320 ms, after a delay) each time its trigger changes to a
// new value. A first value, an unchanged value or no value does not pulse; nor does reduced motion.

#include "app/ui/motion/motion_frame.h"

#include <QVariant>
#include <chrono>

namespace corvel {

class MotionController;

class PulseFade : public MotionFrame {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds pulseDuration{320};
  static constexpr qreal depth = 0.45;

  PulseFade(QWidget* child, QVariant trigger = {}, std::chrono::milliseconds delay = {}, QWidget* parent = nullptr);

  void setTrigger(const QVariant& trigger);
  QVariant trigger() const { return trigger_; }

  // delay + 320 ms.
  MotionController* controller() const { return controller_; }

 private:
  void refresh();

  MotionController* controller_;
  QVariant trigger_;
  std::chrono::milliseconds delay_;
};

}  // namespace corvel
