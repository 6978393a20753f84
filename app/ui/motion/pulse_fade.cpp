/*
 * Runs one controller over the delay and the pulse together and maps its progress to the child's
 * opacity. A changed trigger restarts it from zero, so a change during a pulse begins a new one,
 * delay included.
 */
#include "app/ui/motion/pulse_fade.h"

#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/motion_seam.h"

#include <cmath>
#include <numbers>

namespace corvel {

PulseFade::PulseFade(QWidget* child, QVariant trigger, std::chrono::milliseconds delay, QWidget* parent)
    : MotionFrame(parent),
      controller_(new MotionController(delay + pulseDuration, this)),
      trigger_(std::move(trigger)),
      delay_(delay) {
  setChild(child);
  connect(controller_, &QVariantAnimation::valueChanged, this, [this] { refresh(); });
}

void PulseFade::setTrigger(const QVariant& trigger) {
  const bool changed = trigger.isValid() && !trigger.isNull() && trigger != trigger_;
  // Stored even when nothing pulses, so the next call is compared with the last value given.
  trigger_ = trigger;
  if (changed && !motion_seam::reducedMotion(this)) {
    controller_->forwardFromZero();
    refresh();
  }
}

void PulseFade::refresh() {
  const qreal total = qreal(controller_->duration());
  const qreal dd = total > 0 ? qreal(delay_.count()) / total : 0;
  const qreal t = controller_->value();
  // Rescales the part after the delay to 0..1. With a delay of 80 ms the total is 400 and dd is
  // 0.2; at t = 0.6, e is 0.5, the sine peaks and the opacity is 0.55.
  const qreal e = t > dd ? (t - dd) / (1 - dd) : 0;
  setChildPaint(1 - depth * std::sin(std::numbers::pi * e), {});
}

}  // namespace corvel
