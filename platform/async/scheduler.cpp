/*
 * Runs timers through one QObject that keeps their callbacks by Qt timer id, and builds the
 * coroutine sleeps on singleShot(). Starting a timer yields a serial, which a slot inside the
 * TimerHandle carries back to the dispatcher on cancel; a timer event finds its callback by id
 * instead. The two maps change together and without a lock, so timers must be started and
 * cancelled on the dispatcher's thread.
 */
#include "platform/async/scheduler.h"

#include "platform/async/uncaught_error.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimerEvent>
#include <algorithm>
#include <unordered_map>

namespace corvel::platform {
namespace {

const QString timerTag = QStringLiteral("[timer] ");

// Trivially destructible on purpose (GCC 12 may destroy a co_await operand twice): the timer is a
// local of the sleeping coroutine.
struct SleepAwaiter {
  Scheduler* scheduler;
  std::chrono::milliseconds delay;
  TimerHandle* timer;

  bool await_ready() const noexcept { return false; }
  // The handle goes into the coroutine's own local: if it were dropped here, its destructor would
  // cancel the timer and the waiter would stay suspended.
  void await_suspend(std::coroutine_handle<> waiter) {
    *timer = scheduler->singleShot(delay, [waiter] { waiter.resume(); });
  }
  void await_resume() const noexcept {}
};

// As SleepAwaiter; the watched object's destruction resumes the waiter early (and stops the timer).
struct SleepWhileAwaiter {
  Scheduler* scheduler;
  std::chrono::milliseconds delay;
  const QObject* watched;
  TimerHandle* timer;
  QMetaObject::Connection* gone;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiter) {
    *timer = scheduler->singleShot(delay, [waiter] { waiter.resume(); });
    *gone = QObject::connect(watched, &QObject::destroyed, [waiter, timer = timer] {
      // Cancel before resuming: the resumed coroutine may run to its end and destroy the handle
      // that `timer` points to.
      timer->cancel();
      waiter.resume();
    });
  }
  void await_resume() const noexcept {}
};

// Qt timers of the system scheduler, one QObject for all of them.
class TimerDispatcher final : public QObject {
 public:
  using QObject::QObject;

  quint64 start(std::chrono::milliseconds interval, bool repeat, std::function<void()> callback) {
    const int id = startTimer(std::max(interval, std::chrono::milliseconds{0}), Qt::PreciseTimer);
    // Qt can reuse the id of a killed timer, so handles hold a serial instead; a late cancel of an
    // old timer then can't stop a newer one with the same id.
    const quint64 serial = ++serials_;
    entries_[id] = Entry{serial, repeat, std::move(callback)};
    serialsToIds_[serial] = id;
    return serial;
  }

  void stop(quint64 serial) {
    const auto found = serialsToIds_.find(serial);
    // An unknown serial has already fired or been stopped, which makes repeated cancels harmless.
    if (found == serialsToIds_.end()) return;
    const int id = found->second;
    serialsToIds_.erase(found);
    entries_.erase(id);
    killTimer(id);
  }

  bool running(quint64 serial) const { return serialsToIds_.contains(serial); }

 protected:
  void timerEvent(QTimerEvent* event) override {
    const auto found = entries_.find(event->timerId());
    if (found == entries_.end()) return;
    std::function<void()> callback;
    if (found->second.repeat) {
      callback = found->second.callback;  // a copy: the callback may cancel its own timer
    } else {
      // Moved out first because stop() erases the entry. Stopping before the call means the timer
      // is no longer active while its callback runs.
      callback = std::move(found->second.callback);
      stop(found->second.serial);
    }
    try {
      callback();
    } catch (...) {
      reportUncaughtError(timerTag, std::current_exception());
    }
  }

 private:
  struct Entry {
    quint64 serial = 0;
    bool repeat = false;
    std::function<void()> callback;
  };

  std::unordered_map<int, Entry> entries_;
  std::unordered_map<quint64, int> serialsToIds_;
  quint64 serials_ = 0;
};

class SystemTimerSlot final : public detail::TimerSlot {
 public:
  SystemTimerSlot(TimerDispatcher* dispatcher, quint64 serial) : dispatcher_(dispatcher), serial_(serial) {}
  void cancel() override {
    if (dispatcher_) dispatcher_->stop(serial_);
  }
  bool active() const override { return dispatcher_ && dispatcher_->running(serial_); }

 private:
  // Becomes null when the dispatcher is destroyed, so a handle that outlives it cancels nothing
  // and reports inactive.
  QPointer<TimerDispatcher> dispatcher_;
  quint64 serial_;
};

class SystemScheduler final : public Scheduler {
 public:
  TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> callback) override {
    return start(delay, false, std::move(callback));
  }
  TimerHandle periodic(std::chrono::milliseconds period, std::function<void()> callback) override {
    // A period of 0 would fire on every pass of the event loop, so it is raised to 1 ms.
    return start(std::max(period, std::chrono::milliseconds{1}), true, std::move(callback));
  }

 private:
  TimerHandle start(std::chrono::milliseconds interval, bool repeat, std::function<void()> callback) {
    // The dispatcher belongs to the application object and goes with it.
    if (!dispatcher_) dispatcher_ = new TimerDispatcher(QCoreApplication::instance());
    const quint64 serial = dispatcher_->start(interval, repeat, std::move(callback));
    return TimerHandle(std::make_shared<SystemTimerSlot>(dispatcher_.data(), serial));
  }

  QPointer<TimerDispatcher> dispatcher_;
};

}  // namespace

QCoro::Task<> Scheduler::sleepFor(std::chrono::milliseconds delay) {
  TimerHandle timer;
  co_await SleepAwaiter{this, delay, &timer};
}

QCoro::Task<> Scheduler::sleepFor(std::chrono::milliseconds delay, const QObject* watched) {
  // connect() needs a live sender, so a null object ends the wait before any timer is set.
  if (!watched) co_return;
  TimerHandle timer;
  QMetaObject::Connection gone;
  co_await SleepWhileAwaiter{this, delay, watched, &timer, &gone};
  // After the timer fired; after the destruction this is a no-op.
  QObject::disconnect(gone);
}

Scheduler& systemScheduler() {
  static SystemScheduler scheduler;
  return scheduler;
}

}  // namespace corvel::platform
