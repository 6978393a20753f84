#pragma once
// A scheduler whose time moves only when a test advances it, so that back-offs (1, 2, 4 … s),
// polls (30, 60, 300 s) and cache ages (180 s, 14 days) are tested in milliseconds. It is also a
// Clock: now() is the start time plus the virtual time that passed, so it can stand in as the app
// clock (ScopedAppClock) and both move together.

#include "platform/async/clock.h"
#include "platform/async/scheduler.h"

#include <QDateTime>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace corvel::platform {

class VirtualScheduler final : public Scheduler, public Clock {
 public:
  explicit VirtualScheduler(QDateTime start = QDateTime(QDate(2025, 1, 6), QTime(8, 0)));
  ~VirtualScheduler() override;

  TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> callback) override;
  TimerHandle periodic(std::chrono::milliseconds period, std::function<void()> callback) override;

  // Moves virtual time forward by `by`. Every timer that falls due on the way fires at its own
  // time, in order of due time and then of setting; timers that a callback sets fire too when they
  // fall due before the end. Throws std::logic_error when called from inside a callback.
  void advance(std::chrono::milliseconds by);

  std::chrono::milliseconds elapsed() const;
  QDateTime now() const override;
  // Timers that may still fire.
  int pendingTimers() const;

  struct State;

 private:
  TimerHandle add(std::chrono::milliseconds delay, std::chrono::milliseconds period, std::function<void()> callback);

  std::shared_ptr<State> state_;
  QDateTime start_;
};

}  // namespace corvel::platform
