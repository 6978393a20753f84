#pragma once
// Awaits a task and hands back what came of it instead of letting its failure unwind the caller:
// the value (nothing for a Task<>), or the exception it ended with. A view that shows a failed
// write as a message awaits the attempt, checks itself, then turns failure() into its text.
//
//   const Attempted<Order> sent = co_await attempt(repository->send(order));
//   if (!self) co_return;
//   if (!sent) showError(errorMessage(sent.failure(), l10n));
//
// ObjectGone (the awaiting object was destroyed, see guard.h) is caught like any other failure.

#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvel::platform {

template <typename T>
class Attempted {
 public:
  static Attempted succeeded(T value) { return Attempted(std::move(value), nullptr); }
  static Attempted failed(std::exception_ptr failure) { return Attempted(std::nullopt, std::move(failure)); }

  explicit operator bool() const { return !failure_; }
  // Only when it succeeded.
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  // The value when it succeeded, else `fallback`.
  T valueOr(T fallback) const { return failure_ ? std::move(fallback) : *value_; }
  // Null when it succeeded.
  const std::exception_ptr& failure() const { return failure_; }

 private:
  Attempted(std::optional<T> value, std::exception_ptr failure)
      : value_(std::move(value)), failure_(std::move(failure)) {}

  std::optional<T> value_;
  std::exception_ptr failure_;
};

template <>
class Attempted<void> {
 public:
  static Attempted succeeded() { return Attempted(nullptr); }
  static Attempted failed(std::exception_ptr failure) { return Attempted(std::move(failure)); }

  explicit operator bool() const { return !failure_; }
  const std::exception_ptr& failure() const { return failure_; }

 private:
  explicit Attempted(std::exception_ptr failure) : failure_(std::move(failure)) {}

  std::exception_ptr failure_;
};

// Takes the task by value: it runs inside the attempt's frame, which the caller awaits.
template <typename T>
[[nodiscard]] QCoro::Task<Attempted<T>> attempt(QCoro::Task<T> task) {
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      co_return Attempted<T>::succeeded();
    } else {
      co_return Attempted<T>::succeeded(co_await std::move(task));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  co_return Attempted<T>::failed(std::move(failure));
}

}  // namespace corvel::platform
