/*
 * Drives a linear run between 0 and 1 that can turn round midway, and lets a coroutine wait for it
 * to stop. The position is the animation's current time, so starting, reversing and jumping come
 * down to setting direction and time.
 */
#include "app/ui/motion/motion_controller.h"

#include <QCoroSignal>
#include <memory>

namespace corvel {

namespace {

// Turns "stopped" and "destroyed" of an animation into one signal to await.
class StopWatch : public QObject {
  Q_OBJECT
 public:
  explicit StopWatch(QAbstractAnimation* animation) {
    connect(animation, &QAbstractAnimation::stateChanged, this,
            [this](QAbstractAnimation::State state, QAbstractAnimation::State) {
              if (state == QAbstractAnimation::Stopped) Q_EMIT stopped();
            });
    connect(animation, &QObject::destroyed, this, &StopWatch::stopped);
  }

 Q_SIGNALS:
  void stopped();
};

}  // namespace

MotionController::MotionController(std::chrono::milliseconds duration, QObject* owner) : QVariantAnimation(owner) {
  setStartValue(0.0);
  setEndValue(1.0);
  setDuration(static_cast<int>(duration.count()));
}

qreal MotionController::value() const {
  const int total = duration();
  // A zero duration counts as finished, which also avoids dividing by zero.
  if (total <= 0) return 1;
  return qBound(qreal(0), qreal(currentTime()) / total, qreal(1));
}

void MotionController::forwardFromZero() {
  stop();
  setDirection(Forward);
  start();
}

void MotionController::forward() {
  if (isRunning()) {
    setDirection(Forward);
    return;
  }
  const int from = currentTime();
  if (from >= duration()) return;
  setDirection(Forward);
  start();
  // start() on a stopped animation rewinds to 0, so the saved time is put back.
  setCurrentTime(from);
}

void MotionController::reverse() {
  if (isRunning()) {
    setDirection(Backward);
    return;
  }
  const int from = currentTime();
  if (from <= 0) return;
  setDirection(Backward);
  start();
  // A backward start() begins at the end: from 60 of 140 ms it goes to 140 first, and this returns
  // it to 60.
  setCurrentTime(from);
}

void MotionController::jumpToEnd() {
  stop();
  setDirection(Forward);
  setCurrentTime(duration());
}

QCoro::Task<> untilStopped(QPointer<QAbstractAnimation> animation) {
  // An animation that is not running has no stop left to signal, so waiting for one could hang.
  if (!animation || animation->state() != QAbstractAnimation::Running) co_return;
  auto watch = std::make_unique<StopWatch>(animation.data());
  co_await qCoro(watch.get(), &StopWatch::stopped);
}

}  // namespace corvel

#include "motion_controller.moc"
