#pragma once
// Sources of "now". The system clock reads the device's time. The app clock is the seam through
// which the parts of the app that read "now" from the app's clock do so: the system clock until a
// test replaces it with a ManualClock or a VirtualScheduler (virtual_scheduler.h).

#include <QDateTime>
#include <chrono>

namespace corvel::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local time.
  virtual QDateTime now() const = 0;
};

const Clock& systemClock();

// The current local time by the app clock.
QDateTime appClock();
// Replaces the app clock (nullptr: the system clock again) and returns the one it replaces. The
// clock must outlive its use.
const Clock* setAppClock(const Clock* clock);

// Puts `clock` in as the app clock for its own lifetime (tests).
class ScopedAppClock {
 public:
  explicit ScopedAppClock(const Clock& clock) : previous_(setAppClock(&clock)) {}
  ~ScopedAppClock() { setAppClock(previous_); }
  ScopedAppClock(const ScopedAppClock&) = delete;
  ScopedAppClock& operator=(const ScopedAppClock&) = delete;

 private:
  const Clock* previous_;
};

// A clock that stands still until it is set or moved (tests).
class ManualClock final : public Clock {
 public:
  explicit ManualClock(QDateTime start) : now_(std::move(start)) {}
  QDateTime now() const override { return now_; }
  void set(QDateTime now) { now_ = std::move(now); }
  void advance(std::chrono::milliseconds by) { now_ = now_.addMSecs(by.count()); }

 private:
  QDateTime now_;
};

}  // namespace corvel::platform
