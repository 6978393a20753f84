#pragma once
// Shared by the tests of this folder: tasks started side by side, and the HTTP error of a failed
// outcome.

#include "platform/async/virtual_scheduler.h"
#include "platform/http/http_error.h"
#include "tests/support/run_task.h"

#include <QTest>
#include <memory>
#include <optional>

namespace corvel::test {

template <typename T>
using Started = std::shared_ptr<detail::TaskOutcome<T>>;

// Starts the task now; it runs while the test waits (QTRY_VERIFY(done(…))).
template <typename T>
Started<T> start(QCoro::Task<T> task) {
  auto outcome = std::make_shared<detail::TaskOutcome<T>>();
  detail::driveTask(std::move(task), outcome);
  return outcome;
}

template <typename T>
bool done(const Started<T>& outcome) {
  return outcome->done;
}

// The HttpError the task failed with; none when it succeeded or failed otherwise.
template <typename T>
std::optional<platform::http::HttpError> httpErrorOf(const Started<T>& outcome) {
  return platform::http::httpErrorOf(outcome->error);
}

// Runs the task to its end and gives its HttpError (none when it succeeded).
template <typename T>
std::optional<platform::http::HttpError> failureOf(QCoro::Task<T> task) {
  try {
    (void)runTask(std::move(task));
  } catch (const platform::http::HttpError& error) {
    return error;
  }
  return std::nullopt;
}

// Runs the task to its end, moving virtual time on whenever something waits on the scheduler; its
// HttpError (none when it succeeded). A failure of any other kind is thrown again.
template <typename T>
std::optional<platform::http::HttpError> failureAdvancing(QCoro::Task<T> task, platform::VirtualScheduler& scheduler) {
  auto outcome = start(std::move(task));
  (void)QTest::qWaitFor(
      [&] {
        if (scheduler.pendingTimers() > 0) scheduler.advance(std::chrono::seconds(1));
        return outcome->done;
      },
      static_cast<int>(defaultTaskTimeout.count()));
  if (!outcome->done) throw TaskTimeout("the task did not finish");
  if (!outcome->error) return std::nullopt;
  if (std::optional<platform::http::HttpError> error = httpErrorOf(outcome)) return error;
  std::rethrow_exception(outcome->error);
}

}  // namespace corvel::test
