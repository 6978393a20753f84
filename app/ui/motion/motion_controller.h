#pragma once
// A linear 0 → 1 animation of a fixed duration that the motion components derive their values
// from. Its value is currentTime / duration, so a test can pause it and set its time.

#include <QCoroTask>
#include <QPointer>
#include <QVariantAnimation>
#include <chrono>

namespace corvel {

class MotionController : public QVariantAnimation {
 public:
  // Parent it to the view it animates so that it goes with that view.
  MotionController(std::chrono::milliseconds duration, QObject* owner);

  // 0 at the start, 1 at the end.
  qreal value() const;
  bool isRunning() const { return state() == QAbstractAnimation::Running; }

  // Runs from 0 to 1.
  void forwardFromZero();
  // Runs from the current value to 1; nothing when already at 1 or running forward.
  void forward();
  // Runs from the current value to 0; nothing when already at 0 or running in reverse.
  void reverse();
  // Stops at 1 without running.
  void jumpToEnd();
};

// Completes once the animation has stopped (at its end or cut short) or has been destroyed;
// at once when it is not running. Never resumes the caller from inside the animation's code.
[[nodiscard]] QCoro::Task<> untilStopped(QPointer<QAbstractAnimation> animation);

}  // namespace corvel
