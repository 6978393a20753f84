#pragma once
// The outcome of one piece of work that several coroutines await. It is settled once, with a value
// or with an error; every awaiter, whether it came before or after, gets the same value (each its
// own copy) or the same error. Awaiters that came before are resumed in the order they came, from
// inside setValue() / setError(). Copies of a Completer share one outcome.

#include <QCoroTask>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace corvel::platform {

template <typename T = void>
class Completer {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

 public:
  Completer() : state_(std::make_shared<State>()) {}

  bool isSettled() const { return state_->settled; }
  // How many awaiters are suspended on it now.
  int waiting() const { return static_cast<int>(state_->waiters.size()); }

  // Settle with a value (no argument for Completer<void>). False, and nothing changes, when it was
  // settled already.
  template <typename U = T>
  requires(!std::is_void_v<U>) bool setValue(U value) {
    if (state_->settled) return false;
    state_->value.emplace(std::move(value));
    settle();
    return true;
  }
  template <typename U = T>
  requires std::is_void_v<U>
  bool setValue() {
    if (state_->settled) return false;
    state_->value.emplace();
    settle();
    return true;
  }
  bool setError(std::exception_ptr error) {
    if (state_->settled) return false;
    state_->error = std::move(error);
    settle();
    return true;
  }

  // Completes with (a copy of) the value, or throws the error.
  [[nodiscard]] QCoro::Task<T> wait() const { return waitOn(state_); }

 private:
  struct State {
    bool settled = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
  };

  // Trivially destructible on purpose: GCC 12 may destroy a co_await operand twice, so the state
  // is owned by the waiting coroutine's parameter, not by the awaiter.
  struct Awaiter {
    State* state;
    bool await_ready() const noexcept { return state->settled; }
    void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
    void await_resume() const noexcept {}
  };

  [[nodiscard]] static QCoro::Task<T> waitOn(std::shared_ptr<State> state) {
    co_await Awaiter{state.get()};
    if (state->error) std::rethrow_exception(state->error);
    // A copy made here: QCoro's promise moves from any non-const lvalue it is handed, which would
    // leave the next awaiter a moved-from value.
    if constexpr (!std::is_void_v<T>) co_return T(*state->value);
  }

  void settle() {
    const std::shared_ptr<State> keep = state_;
    keep->settled = true;
    std::vector<std::coroutine_handle<>> waiters = std::exchange(keep->waiters, {});
    for (std::coroutine_handle<> waiter : waiters) waiter.resume();
  }

  std::shared_ptr<State> state_;
};

}  // namespace corvel::platform
