/*
 * Keeps timers in a map and runs their callbacks only from advance, which jumps the virtual time
 * from one due time to the next. Time, timers and the serial counter live in one shared State.
 * Each handle reaches it through a weak pointer and finds its timer by serial, so cancelling after
 * the timer or the scheduler is gone does nothing.
 */
#include "platform/async/virtual_scheduler.h"

#include "platform/async/uncaught_error.h"

#include <algorithm>
#include <stdexcept>

namespace corvel::platform {

struct VirtualScheduler::State {
  struct Timer {
    std::chrono::milliseconds due{0};
    std::chrono::milliseconds period{0};  // 0: single shot
    std::function<void()> callback;
  };

  std::chrono::milliseconds now{0};
  std::map<quint64, Timer> timers;  // by serial: the order of setting
  quint64 serials = 0;
  bool advancing = false;
};

namespace {

class VirtualTimerSlot final : public detail::TimerSlot {
 public:
  VirtualTimerSlot(std::weak_ptr<VirtualScheduler::State> state, quint64 serial)
      : state_(std::move(state)), serial_(serial) {}
  void cancel() override {
    if (const auto state = state_.lock()) state->timers.erase(serial_);
  }
  bool active() const override {
    const auto state = state_.lock();
    return state && state->timers.contains(serial_);
  }

 private:
  std::weak_ptr<VirtualScheduler::State> state_;
  quint64 serial_;
};

}  // namespace

VirtualScheduler::VirtualScheduler(QDateTime start) : state_(std::make_shared<State>()), start_(std::move(start)) {}

VirtualScheduler::~VirtualScheduler() = default;

TimerHandle VirtualScheduler::singleShot(std::chrono::milliseconds delay, std::function<void()> callback) {
  return add(std::max(delay, std::chrono::milliseconds{0}), std::chrono::milliseconds{0}, std::move(callback));
}

TimerHandle VirtualScheduler::periodic(std::chrono::milliseconds period, std::function<void()> callback) {
  // At least 1 ms, because a stored period of 0 marks a single shot.
  const auto every = std::max(period, std::chrono::milliseconds{1});
  return add(every, every, std::move(callback));
}

TimerHandle VirtualScheduler::add(std::chrono::milliseconds delay, std::chrono::milliseconds period,
                                  std::function<void()> callback) {
  const quint64 serial = ++state_->serials;
  state_->timers.emplace(serial, State::Timer{state_->now + delay, period, std::move(callback)});
  return TimerHandle(std::make_shared<VirtualTimerSlot>(state_, serial));
}

void VirtualScheduler::advance(std::chrono::milliseconds by) {
  if (state_->advancing) throw std::logic_error("VirtualScheduler::advance inside a timer callback");
  // An own reference keeps the state alive until the loop ends, even if a callback destroys the
  // scheduler.
  const std::shared_ptr<State> state = state_;
  state->advancing = true;
  const auto target = state->now + std::max(by, std::chrono::milliseconds{0});
  for (;;) {
    auto next = state->timers.end();
    for (auto it = state->timers.begin(); it != state->timers.end(); ++it) {
      if (it->second.due > target) continue;
      // The strict comparison lets the lower serial win a tie: with serials 1, 2 and 3 due at 30,
      // 10 and 10, the order is 2, 3, 1.
      if (next == state->timers.end() || it->second.due < next->second.due) next = it;
    }
    if (next == state->timers.end()) break;
    // Set before the callback, so that a timer it sets counts from here: in advance(100), a
    // callback at 40 that asks for 30 more gets 70 and still fires.
    state->now = next->second.due;
    std::function<void()> callback;
    if (next->second.period.count() == 0) {
      callback = std::move(next->second.callback);
      state->timers.erase(next);
    } else {
      // Copied, since the callback may cancel its own timer and so erase the entry. The next due
      // time is set first: a period of 30 fires at 30, 60 and 90 within 100 and waits at 120.
      callback = next->second.callback;
      next->second.due += next->second.period;
    }
    try {
      callback();
    } catch (...) {
      // Caught here, so that one failing callback neither stops the later timers nor leaves
      // advancing set.
      reportUncaughtError(QStringLiteral("[timer] "), std::current_exception());
    }
  }
  state->now = target;
  state->advancing = false;
}

std::chrono::milliseconds VirtualScheduler::elapsed() const { return state_->now; }

QDateTime VirtualScheduler::now() const { return start_.addMSecs(state_->now.count()); }

int VirtualScheduler::pendingTimers() const { return static_cast<int>(state_->timers.size()); }

}  // namespace corvel::platform
