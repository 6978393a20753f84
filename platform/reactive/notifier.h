#pragma once
// Notifiers: a provider's state together with the methods that change it.
//
// - Notifier<T>: build() returns the first state; methods call setState().
// - AsyncNotifier<T>: build() is a coroutine whose result becomes data (or error) of an
//   AsyncValue<T>; methods call setState() with an AsyncValue.
// - StateNotifier<T>: the notifier of a StateProvider, with set() and update().
//
// The container creates a notifier for each build of its provider and replaces it when the
// provider is rebuilt (an invalidation, a change of what it watches). A replaced notifier is no
// longer mounted: its setState() does nothing and its guard (guardOf(this), platform/async/guard.h)
// turns false, so a method that awaited must check the guard before it goes on. Notifiers are
// QObjects, so they may own timers and connections; they are destroyed at the end of the turn in
// which they were replaced. Use ref() in build() and the methods, not in the constructor.

#include "platform/reactive/async_value.h"
#include "platform/reactive/provider_node.h"
#include "platform/reactive/ref.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace corvel::platform {

class NotifierBase : public QObject {
 public:
  ~NotifierBase() override = default;

  // False once the provider was rebuilt or disposed (this notifier has been replaced).
  bool mounted() const { return scope_ && scope_->mounted(); }

 protected:
  NotifierBase() = default;
  // The reference of the build that created this notifier.
  Ref ref() const { return Ref(scope_); }

  void attachScope(std::shared_ptr<detail::BuildScope> scope) { scope_ = std::move(scope); }

 private:
  std::shared_ptr<detail::BuildScope> scope_;
};

namespace detail {

template <typename State>
class NotifierState : public NotifierBase {
 public:
  // The current state; throws std::logic_error before build() returned.
  const State& state() const {
    if (node_) {
      if (node_->state) return *node_->state;
    } else if (frozen_) {
      return *frozen_;
    }
    throw std::logic_error("notifier state read before its build returned");
  }

 protected:
  // Replaces the state and tells the listeners when it changed; does nothing once not mounted.
  void setState(State next) {
    if (!mounted()) return;
    node_->replaceState(std::move(next));
  }

 private:
  template <typename, typename>
  friend class NotifierNode;
  template <typename>
  friend class AsyncNotifierNode;

  void attach(std::shared_ptr<BuildScope> scope, TypedNode<State>* node) {
    attachScope(std::move(scope));
    node_ = node;
  }
  void detach(const std::optional<State>& last) {
    frozen_ = last;
    node_ = nullptr;
  }

  TypedNode<State>* node_ = nullptr;
  std::optional<State> frozen_;
};

}  // namespace detail

template <typename T>
class Notifier : public detail::NotifierState<T> {
 public:
  using StateType = T;
  virtual T build() = 0;
};

template <typename T>
class AsyncNotifier : public detail::NotifierState<AsyncValue<T>> {
 public:
  using ValueType = T;
  using StateType = AsyncValue<T>;
  [[nodiscard]] virtual QCoro::Task<T> build() = 0;
};

template <typename T>
class StateNotifier final : public Notifier<T> {
 public:
  explicit StateNotifier(std::function<T(Ref)> initial) : initial_(std::move(initial)) {}

  T build() override { return initial_(this->ref()); }
  void set(T value) { this->setState(std::move(value)); }
  template <typename Change>
  void update(Change&& change) {
    this->setState(std::forward<Change>(change)(this->state()));
  }

 private:
  std::function<T(Ref)> initial_;
};

}  // namespace corvel::platform
