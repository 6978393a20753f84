#pragma once
// Runs a QCoro task to completion under the event loop, in tests only. Unlike QCoro::waitFor it
// rethrows what the task throws and gives up after a time-out.

#include <QCoroTask>
#include <QTest>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace corvel::test {

class TaskTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::chrono::milliseconds defaultTaskTimeout{10000};

namespace detail {

template <typename T>
struct TaskOutcome {
  bool done = false;
  std::optional<T> value;
  std::exception_ptr error;
};

template <>
struct TaskOutcome<void> {
  bool done = false;
  std::exception_ptr error;
};

// Started and then dropped by its caller (it runs on by itself), so it is not [[nodiscard]].
template <typename T>
QCoro::Task<> driveTask(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
    } else {
      outcome->value.emplace(co_await task);
    }
  } catch (...) {
    outcome->error = std::current_exception();
  }
  outcome->done = true;
}

}  // namespace detail

// The task's result; rethrows its exception; throws TaskTimeout when it has not finished in time
// (the task is then left suspended).
template <typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = defaultTaskTimeout) {
  auto outcome = std::make_shared<detail::TaskOutcome<T>>();
  detail::driveTask(std::move(task), outcome);
  if (!outcome->done) {
    (void)QTest::qWaitFor([&outcome] { return outcome->done; }, static_cast<int>(timeout.count()));
  }
  if (!outcome->done) {
    throw TaskTimeout("the task did not finish within " + std::to_string(timeout.count()) + " ms");
  }
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

}  // namespace corvel::test
