#pragma once
// Helpers of the provider tests: loads that a test finishes by hand, turns of the event loop, and a
// recorder of uncaught errors.

#include "platform/async/completer.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/provider_container.h"

#include <QCoreApplication>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace corvel::test {

// One turn of the event loop: what was queued so far (and what that queues) runs.
inline void endTurn() { QCoreApplication::processEvents(); }

// A failure that building again cannot mend.
class FinalFailure : public std::runtime_error, public platform::NotRetried {
 public:
  using std::runtime_error::runtime_error;
};

// Loads of an async provider that the test settles: each build takes the next pending load.
template <typename T>
class ManualLoads {
 public:
  ~ManualLoads() {
    // Unfinished loads would leave their coroutines suspended forever.
    for (auto& load : pending_) load.setError(std::make_exception_ptr(std::runtime_error("end")));
  }

  [[nodiscard]] QCoro::Task<T> next() {
    ++started_;
    pending_.emplace_back();
    return await(pending_.back());
  }
  int started() const { return started_; }
  int unsettled() const {
    int count = 0;
    for (const auto& load : pending_) count += load.isSettled() ? 0 : 1;
    return count;
  }
  // Settles the oldest unsettled load.
  void finish(T value) { oldest().setValue(std::move(value)); }
  // Fails the oldest load for good (the container does not build it again).
  void fail(const char* message) { oldest().setError(std::make_exception_ptr(FinalFailure(message))); }
  // Fails the oldest load with an error the container retries.
  void failRetryable(const char* message) { oldest().setError(std::make_exception_ptr(std::runtime_error(message))); }

 private:
  [[nodiscard]] static QCoro::Task<T> await(platform::Completer<T> load) { co_return co_await load.wait(); }

  platform::Completer<T>& oldest() {
    for (auto& load : pending_) {
      if (!load.isSettled()) return load;
    }
    throw std::logic_error("no load is pending");
  }

  std::vector<platform::Completer<T>> pending_;
  int started_ = 0;
};

// Records the errors that reach the uncaught-error handler while it lives.
class UncaughtErrors {
 public:
  UncaughtErrors() {
    previous_ = platform::setUncaughtErrorHandler([this](const QString& tag, std::exception_ptr error) {
      tags.append(tag);
      messages.append(platform::describeError(error));
    });
  }
  ~UncaughtErrors() { platform::setUncaughtErrorHandler(previous_); }

  QStringList tags;
  QStringList messages;

 private:
  platform::UncaughtErrorHandler previous_;
};

}  // namespace corvel::test
