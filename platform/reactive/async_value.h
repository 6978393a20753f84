#pragma once
// The state of data that loads asynchronously: loading, data or error.
//
// - data: a value.
// - error: an error, and possibly the value from before it (a failed reload keeps the last value,
//   so a screen can show the value together with a stale-data banner).
// - loading: possibly with the value and/or the error from before it (a reload keeps the value
//   visible; loading again after a failure keeps that failure, which a screen shows as
//   "retrying").
//
// Two async values are equal when their kind, value and error (the same exception object) are;
// equality exists only when the value type has ==.

#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace corvel::platform {

template <typename T>
class AsyncValue {
 public:
  using ValueType = T;

  static AsyncValue loading() { return AsyncValue(true, std::nullopt, nullptr); }
  static AsyncValue data(T value) { return AsyncValue(false, std::move(value), nullptr); }
  static AsyncValue failure(std::exception_ptr error) {
    if (!error) throw std::invalid_argument("AsyncValue::failure needs an error");
    return AsyncValue(false, std::nullopt, std::move(error));
  }
  template <typename E>
  requires std::derived_from<E, std::exception>
  static AsyncValue failure(E error) { return failure(std::make_exception_ptr(std::move(error))); }

  bool isLoading() const { return loading_; }
  bool hasValue() const { return value_.has_value(); }
  bool hasError() const { return error_ != nullptr; }

  // Plain data: a value, not loading, no error.
  bool isData() const { return !loading_ && !error_; }
  // Settled: not loading (data or error).
  bool isSettled() const { return !loading_; }

  // The value; throws std::logic_error when there is none.
  const T& value() const {
    if (!value_) throw std::logic_error("AsyncValue::value: there is no value");
    return *value_;
  }
  const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }
  const std::optional<T>& valueIfAny() const { return value_; }
  const std::exception_ptr& error() const { return error_; }

  // This value loading again: its value and error stay visible.
  AsyncValue asLoading() const { return AsyncValue(true, value_, error_); }

  // This value on top of `previous`: a loading value keeps previous' value and error unless it has
  // its own; an error keeps previous' value unless it has one; data is unchanged.
  AsyncValue copyWithPrevious(const AsyncValue& previous) const {
    if (loading_) {
      return AsyncValue(true, value_ ? value_ : previous.value_, error_ ? error_ : previous.error_);
    }
    if (error_) return AsyncValue(false, value_ ? value_ : previous.value_, error_);
    return *this;
  }

  bool operator==(const AsyncValue& other) const requires std::equality_comparable<T> {
    return loading_ == other.loading_ && error_ == other.error_ && value_ == other.value_;
  }

 private:
  AsyncValue(bool loading, std::optional<T> value, std::exception_ptr error)
      : loading_(loading), value_(std::move(value)), error_(std::move(error)) {}

  bool loading_ = true;
  std::optional<T> value_;
  std::exception_ptr error_;
};

}  // namespace corvel::platform
