#pragma once
// Timers behind one seam, so that tests can replace time: single-shot and periodic timers and
// sleepFor. systemScheduler() runs on Qt's timers; VirtualScheduler (virtual_scheduler.h) fires
// its timers when a test advances virtual time. Code that waits (back-offs, polls, tickers) takes
// a Scheduler and its delays as named constants. Callbacks run on the UI thread; what they throw
// is reported as an uncaught error under "[timer] ".

#include <QCoroTask>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

class QObject;

namespace corvel::platform {
namespace detail {

class TimerSlot {
 public:
  virtual ~TimerSlot() = default;
  virtual void cancel() = 0;
  virtual bool active() const = 0;
};

}  // namespace detail

// A timer that was set. Cancelling it, or destroying it, stops the timer: keep it for as long as
// the timer should run. Move-only.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<detail::TimerSlot> slot) : slot_(std::move(slot)) {}
  TimerHandle(TimerHandle&& other) noexcept : slot_(std::exchange(other.slot_, {})) {}
  TimerHandle& operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
      cancel();
      slot_ = std::exchange(other.slot_, {});
    }
    return *this;
  }
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;
  ~TimerHandle() { cancel(); }

  void cancel() {
    if (const auto slot = std::exchange(slot_, {})) slot->cancel();
  }
  // True while the timer may still fire (a single-shot timer stops being active when it fired).
  bool isActive() const { return slot_ && slot_->active(); }

 private:
  std::shared_ptr<detail::TimerSlot> slot_;
};

class Scheduler {
 public:
  virtual ~Scheduler() = default;

  // Calls `callback` once, `delay` from now.
  [[nodiscard]] virtual TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
  // Calls `callback` every `period` from now on.
  [[nodiscard]] virtual TimerHandle periodic(std::chrono::milliseconds period, std::function<void()> callback) = 0;

  // Completes `delay` from now. The scheduler must outlive the wait.
  [[nodiscard]] QCoro::Task<> sleepFor(std::chrono::milliseconds delay);
  // Completes `delay` from now, or as soon as `watched` is destroyed, whichever comes first: a wait
  // on behalf of an object ends with it (at once when it is already gone), so that what waits can
  // finish rather than stay suspended for good when the object and its timers are torn down.
  [[nodiscard]] QCoro::Task<> sleepFor(std::chrono::milliseconds delay, const QObject* watched);
};

// The scheduler on Qt's timers (precise timers, on the UI thread). Needs a QCoreApplication.
Scheduler& systemScheduler();

}  // namespace corvel::platform
