#pragma once
// Several awaiters of one task. A QCoro 0.8 task has a single awaiter; a SharedTask awaits the task
// itself, at once, and hands every wait() the same result or the same error, also after it ended
// (a memoised answer). Copies share the work. The value type must be copyable.
//
// SingleFlight: at most one run of a piece of work at a time. run() joins the run in flight, or
// starts a new one when none is, so that callers arriving together share one outcome (a token
// refresh, for one).

#include "platform/async/completer.h"

#include <QCoroTask>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace corvel::platform {

template <typename T = void>
class SharedTask {
 public:
  SharedTask() = default;  // empty: isValid() is false
  explicit SharedTask(QCoro::Task<T> task) : completer_(Completer<T>()) { drive(std::move(task), *completer_); }

  bool isValid() const { return completer_.has_value(); }
  bool isFinished() const { return completer_ && completer_->isSettled(); }

  // The task's result (a copy) or its error. Throws std::logic_error on an empty SharedTask.
  [[nodiscard]] QCoro::Task<T> wait() const {
    if (!completer_) throw std::logic_error("SharedTask::wait on an empty shared task");
    return completer_->wait();
  }

 private:
  // Started and then dropped by its caller (it runs on by itself), so it is not [[nodiscard]].
  static QCoro::Task<> drive(QCoro::Task<T> task, Completer<T> completer) {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await task;
        completer.setValue();
      } else {
        completer.setValue(co_await task);
      }
    } catch (...) {
      completer.setError(std::current_exception());
    }
  }

  std::optional<Completer<T>> completer_;
};

template <typename T = void>
class SingleFlight {
 public:
  // `start` is called (with no arguments, returning QCoro::Task<T>) only when no run is in flight.
  template <typename Start>
  [[nodiscard]] QCoro::Task<T> run(Start&& start) {
    if (!inFlight()) current_ = SharedTask<T>(std::forward<Start>(start)());
    return current_.wait();
  }

  bool inFlight() const { return current_.isValid() && !current_.isFinished(); }

 private:
  SharedTask<T> current_;
};

}  // namespace corvel::platform
