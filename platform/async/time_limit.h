#pragma once
// A time limit that does not cancel: await a task for at most `limit`. When the limit passes
// first, the awaiter gets TimeLimitExceeded while the task goes on; what the task returns later is
// dropped, and what it throws later is reported as an uncaught error under `tag` (so a late
// failure is not lost). The scheduler must outlive the limit.
//
//   const auto result = co_await withTimeLimit(restoreSession(), kRestoreLimit, scheduler);

#include "platform/async/completer.h"
#include "platform/async/scheduler.h"
#include "platform/async/uncaught_error.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace corvel::platform {

class TimeLimitExceeded : public std::runtime_error {
 public:
  explicit TimeLimitExceeded(std::chrono::milliseconds limit)
      : std::runtime_error("no result within " + std::to_string(limit.count()) + " ms"), limit_(limit) {}
  std::chrono::milliseconds limit() const { return limit_; }

 private:
  std::chrono::milliseconds limit_;
};

namespace detail {

template <typename T>
struct TimeRace {
  Completer<T> outcome;
  TimerHandle timer;
};

// Started and then dropped by its caller (it runs on by itself), so it is not [[nodiscard]].
template <typename T>
QCoro::Task<> runAgainstTime(QCoro::Task<T> task, std::shared_ptr<TimeRace<T>> race, QString tag) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      if (race->outcome.setValue()) race->timer.cancel();
    } else {
      T value = co_await task;
      if (race->outcome.setValue(std::move(value))) race->timer.cancel();
    }
  } catch (...) {
    if (race->outcome.setError(std::current_exception())) {
      race->timer.cancel();
    } else {
      reportUncaughtError(tag, std::current_exception());  // failed after the limit passed
    }
  }
}

}  // namespace detail

template <typename T>
[[nodiscard]] QCoro::Task<T> withTimeLimit(QCoro::Task<T> task, std::chrono::milliseconds limit,
                                           Scheduler& scheduler = systemScheduler(),
                                           QString tag = QStringLiteral("[async] ")) {
  auto race = std::make_shared<detail::TimeRace<T>>();
  std::weak_ptr<detail::TimeRace<T>> weak = race;
  race->timer = scheduler.singleShot(limit, [weak, limit] {
    if (const auto running = weak.lock()) {
      running->outcome.setError(std::make_exception_ptr(TimeLimitExceeded(limit)));
    }
  });
  detail::runAgainstTime(std::move(task), race, tag);
  if constexpr (std::is_void_v<T>) {
    co_await race->outcome.wait();
  } else {
    co_return co_await race->outcome.wait();
  }
}

}  // namespace corvel::platform
