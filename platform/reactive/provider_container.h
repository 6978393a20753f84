#pragma once
// The one provider container of the app (main creates it; a test creates its own). It builds
// providers lazily on first read, watch or listen, owns their state, and disposes of them all, in
// reverse order of creation, when it is destroyed.
//
// Invalidation marks a provider; nothing is rebuilt at once. Reading an invalidated provider
// rebuilds it then and there; otherwise, at the end of the turn, the providers that are still
// invalidated and still watched (listened to, or watched by such a provider) are rebuilt, each at
// most once per turn however often it was invalidated. So a value set right after an
// invalidation is the one that stays.
//
// Listeners hear of a change only when the value changed (by == where the type has it; an event
// provider delivers every event), in the order they subscribed, with the previous and the next
// value. A listener that throws does not stop the others (the error is reported as uncaught).

#include "platform/reactive/any_provider.h"
#include "platform/reactive/provider.h"
#include "platform/reactive/provider_node.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <utility>
#include <vector>

namespace corvel::platform {

// An open listen() on a provider. Closing it (or destroying it) ends the listening; while it is
// open, an auto-dispose provider stays alive. Move-only.
class ProviderSubscriptionBase {
 public:
  ProviderSubscriptionBase() = default;
  explicit ProviderSubscriptionBase(std::shared_ptr<detail::ListenerRecordBase> record) : record_(std::move(record)) {}
  ProviderSubscriptionBase(ProviderSubscriptionBase&& other) noexcept : record_(std::exchange(other.record_, {})) {}
  ProviderSubscriptionBase& operator=(ProviderSubscriptionBase&& other) noexcept {
    if (this != &other) {
      close();
      record_ = std::exchange(other.record_, {});
    }
    return *this;
  }
  ProviderSubscriptionBase(const ProviderSubscriptionBase&) = delete;
  ProviderSubscriptionBase& operator=(const ProviderSubscriptionBase&) = delete;
  ~ProviderSubscriptionBase() { close(); }

  void close();
  // False once closed, or once its provider (or the container) was disposed.
  bool isActive() const { return record_ && record_->node; }

 protected:
  std::shared_ptr<detail::ListenerRecordBase> record_;
};

template <typename State>
class ProviderSubscription : public ProviderSubscriptionBase {
 public:
  using ProviderSubscriptionBase::ProviderSubscriptionBase;

  // The provider's current state (rebuilt first when it was invalidated). Throws
  // ProviderDisposedError once the subscription is not active.
  State read() const {
    if (!isActive()) throw ProviderDisposedError("read of a closed provider subscription");
    detail::NodeBase* node = record_->node;
    node->core.ensureFresh(node);
    return static_cast<detail::TypedNode<State>&>(*node).current();
  }
};

class ProviderContainer : public QObject {
  Q_OBJECT

 public:
  explicit ProviderContainer(std::vector<Override> overrides = {}, QObject* parent = nullptr);
  ~ProviderContainer() override;

  template <typename Kind>
  typename Kind::State read(const ProviderOf<Kind>& provider) {
    return detail::readState(*core_, provider);
  }
  template <typename Kind>
  typename Kind::Notifier& notifier(const ProviderOf<Kind>& provider) {
    return detail::notifierOf(*core_, provider);
  }
  // Calls listener(previous, next) on every change until the subscription is closed; with
  // fireImmediately it is called at once with (nothing, current value) too.
  template <typename Kind, typename Listener>
  [[nodiscard]] ProviderSubscription<typename Kind::State> listen(const ProviderOf<Kind>& provider, Listener listener,
                                                                  bool fireImmediately = false) {
    return ProviderSubscription<typename Kind::State>(
        detail::subscribe(*core_, provider, std::move(listener), fireImmediately));
  }
  // The value of an async provider: the load in flight, or at once the data or error it holds.
  template <typename Kind>
  [[nodiscard]] QCoro::Task<typename Kind::Value> future(const ProviderOf<Kind>& provider) {
    return detail::futureOf(*core_, provider);
  }

  // Discards the value of the provider (or of every member of the family).
  void invalidate(const AnyProvider& provider);
  // Reloads the provider (or every member), keeping its value visible while it loads.
  void refresh(const AnyProvider& provider);
  // The timers of the container (the retries of failed loads); the scheduler must outlive it.
  // Without one, Qt's timers (systemScheduler()).
  void setScheduler(Scheduler& scheduler);

  // Whether the provider (or any member of the family) is alive, without creating it.
  bool exists(const AnyProvider& provider) const;

  detail::ContainerCore& core() { return *core_; }

 private:
  std::unique_ptr<detail::ContainerCore> core_;
};

}  // namespace corvel::platform
