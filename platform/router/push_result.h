#pragma once
// The result of a pushed page: set once when the page is popped (with the pop's value) or leaves the
// stack in any other way (with an empty value). The router resumes the waiting coroutine.

#include <QVariant>
#include <coroutine>
#include <memory>
#include <utility>

namespace corvel::platform::detail {

class PushResult {
 public:
  bool isDone() const { return done_; }
  const QVariant& value() const { return value_; }

  // False when it was already complete.
  bool complete(const QVariant& value) {
    if (done_) return false;
    done_ = true;
    value_ = value;
    return true;
  }

  void setWaiter(std::coroutine_handle<> waiter) { waiter_ = waiter; }
  // Resumes the coroutine that waits for the result, if one does (once).
  void resume() {
    if (const std::coroutine_handle<> waiter = std::exchange(waiter_, {})) waiter.resume();
  }

 private:
  bool done_ = false;
  QVariant value_;
  std::coroutine_handle<> waiter_;
};

struct PushResultAwaiter {
  std::shared_ptr<PushResult> result;

  bool await_ready() const noexcept { return result->isDone(); }
  void await_suspend(std::coroutine_handle<> waiter) const { result->setWaiter(waiter); }
  QVariant await_resume() const { return result->value(); }
};

}  // namespace corvel::platform::detail
