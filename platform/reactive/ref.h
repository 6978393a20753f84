#pragma once
// A provider's reference: what a provider's build (and its notifier) uses to reach the container.
// Each build gets its own; it stays "mounted" until the provider is rebuilt, invalidated or
// disposed, and everything tied to it (onDispose callbacks, listen subscriptions, keep-alive
// links) ends then. Copies are cheap and refer to the same build; an async build takes it by
// value. Every operation but mounted() throws ProviderDisposedError once it is not mounted: an
// async build checks mounted() after each co_await before it touches anything.
//
// The template members are defined in provider.h.

#include "platform/reactive/any_provider.h"
#include "platform/reactive/provider_node.h"

#include <QCoroTask>
#include <functional>
#include <memory>

namespace corvel::platform {

class ProviderContainer;
template <typename Kind>
class ProviderOf;

// Keeps an auto-dispose provider alive while it is held (and while the build that made it lasts).
// Closing it, or destroying it, lets the provider go again.
class KeepAliveLink {
 public:
  KeepAliveLink() = default;
  explicit KeepAliveLink(std::weak_ptr<detail::BuildScope> scope) : scope_(std::move(scope)) {}
  KeepAliveLink(KeepAliveLink&& other) noexcept : scope_(std::exchange(other.scope_, {})) {}
  KeepAliveLink& operator=(KeepAliveLink&& other) noexcept {
    if (this != &other) {
      close();
      scope_ = std::exchange(other.scope_, {});
    }
    return *this;
  }
  KeepAliveLink(const KeepAliveLink&) = delete;
  KeepAliveLink& operator=(const KeepAliveLink&) = delete;
  ~KeepAliveLink() { close(); }

  void close();
  bool isActive() const;

 private:
  std::weak_ptr<detail::BuildScope> scope_;
};

class Ref {
 public:
  explicit Ref(std::shared_ptr<detail::BuildScope> scope) : scope_(std::move(scope)) {}

  // False once this build ended: the provider was rebuilt, invalidated or disposed.
  bool mounted() const { return scope_ && scope_->mounted(); }

  // The other provider's state; this provider is built again when it changes.
  template <typename Kind>
  typename Kind::State watch(const ProviderOf<Kind>& provider) const;
  // The other provider's state, without a dependency.
  template <typename Kind>
  typename Kind::State read(const ProviderOf<Kind>& provider) const;
  // The notifier object of a notifier or state provider (to call its methods).
  template <typename Kind>
  typename Kind::Notifier& notifier(const ProviderOf<Kind>& provider) const;
  // Calls listener(previous, next) on every change of the other provider while this build lasts.
  template <typename Kind, typename Listener>
  void listen(const ProviderOf<Kind>& provider, Listener listener, bool fireImmediately = false) const;
  // The value of an async provider: the load in flight, or at once the data or error it holds.
  template <typename Kind>
  [[nodiscard]] QCoro::Task<typename Kind::Value> future(const ProviderOf<Kind>& provider) const;

  // Discards the provider's value (or every member's); it is built again when next needed.
  void invalidate(const AnyProvider& provider) const;
  // Reloads the provider (or every member), keeping its value visible while it loads.
  void refresh(const AnyProvider& provider) const;
  // Whether the provider (or any member of the family) is alive, without creating it.
  bool exists(const AnyProvider& provider) const;
  void invalidateSelf() const;

  // Runs when this build ends (rebuild, invalidation or disposal), in the order added.
  void onDispose(std::function<void()> callback) const;
  // Keeps this auto-dispose provider alive while the link is held and this build lasts.
  KeepAliveLink keepAlive() const;
  ProviderContainer& container() const;

 private:
  detail::ContainerCore& core() const;
  detail::NodeBase& self() const;

  std::shared_ptr<detail::BuildScope> scope_;
};

}  // namespace corvel::platform
