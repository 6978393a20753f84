#pragma once
// How a view uses providers. A view holds a Consumer as its last member (so that it is destroyed
// first, before anything it might call into) and gives it the view's update function:
//
//   class PayslipsScreen : public QWidget {
//    public:
//     explicit PayslipsScreen(QWidget* parent) : QWidget(parent) { updateView(); }
//    private:
//     void updateView() {
//       const auto payslips = consumer_.watch(payslipsProvider);
//       …show them…
//     }
//     Consumer consumer_{this, [this] { updateView(); }};
//   };
//
// watch() gives the provider's current state; when a watched provider changes, one update of the
// view is scheduled for the end of the turn, however many providers changed. Each update records
// what it watches: providers it no longer watches are let go after it. listen() runs a callback
// on each change for as long as the consumer lives (toasts, navigation). When the consumer is
// destroyed all its subscriptions end and no scheduled update runs; nothing runs on a destroyed
// view.
//
// The container comes from the view's provider scope: setProviderScope() marks the root view,
// and every widget below it finds the container there (looked up on first use).

#include "platform/reactive/any_provider.h"
#include "platform/reactive/provider.h"
#include "platform/reactive/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace corvel::platform {

// Makes `root` and every widget below it use `container`. The container must outlive them.
void setProviderScope(QWidget* root, ProviderContainer& container);
// The container of the scope that holds `view`, or nullptr outside any scope.
ProviderContainer* providerContainerOf(const QWidget* view);

class Consumer {
 public:
  Consumer(QWidget* view, std::function<void()> update);
  Consumer(ProviderContainer& container, QWidget* view, std::function<void()> update);
  ~Consumer();
  Consumer(const Consumer&) = delete;
  Consumer& operator=(const Consumer&) = delete;

  // The container; throws std::logic_error when the view is outside any provider scope or the
  // container is gone.
  ProviderContainer& container();

  template <typename Kind>
  typename Kind::State watch(const ProviderOf<Kind>& provider) {
    ProviderContainer& owner = container();
    const AnyProvider id(provider);
    auto found = watches_.find(id);
    if (found == watches_.end() || !found->second.subscription.isActive()) {
      ProviderSubscriptionBase subscription =
          owner.listen(provider, [this](const auto&, const auto&) { scheduleUpdate(); });
      found = watches_.insert_or_assign(id, Watch{std::move(subscription), true}).first;
    }
    found->second.used = true;
    return owner.read(provider);
  }
  template <typename Kind>
  typename Kind::State read(const ProviderOf<Kind>& provider) {
    return container().read(provider);
  }
  template <typename Kind>
  typename Kind::Notifier& notifier(const ProviderOf<Kind>& provider) {
    return container().notifier(provider);
  }
  template <typename Kind, typename Listener>
  void listen(const ProviderOf<Kind>& provider, Listener listener, bool fireImmediately = false) {
    QPointer<QWidget> view = view_;
    const bool hasView = hasView_;
    listens_.push_back(container().listen(
        provider,
        [view, hasView, listener = std::move(listener)](const auto& previous, const auto& next) {
          if (hasView && !view) return;
          listener(previous, next);
        },
        fireImmediately));
  }
  void invalidate(const AnyProvider& provider) { container().invalidate(provider); }
  void refresh(const AnyProvider& provider) { container().refresh(provider); }

  // Runs the view's update now (a scheduled one is then dropped).
  void update();
  // Runs the view's update at the end of the turn, once however often it is asked for.
  void scheduleUpdate();

 private:
  struct Watch {
    ProviderSubscriptionBase subscription;
    bool used = true;
  };

  QPointer<QWidget> view_;
  bool hasView_ = false;
  QPointer<ProviderContainer> container_;
  std::function<void()> update_;
  std::unique_ptr<QObject> context_;  // scheduled updates die with it
  std::unordered_map<AnyProvider, Watch> watches_;
  std::vector<ProviderSubscriptionBase> listens_;
  bool pending_ = false;
  bool updating_ = false;
};

}  // namespace corvel::platform
