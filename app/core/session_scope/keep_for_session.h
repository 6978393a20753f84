#pragma once
// Session keep-alives. A data provider that lives for the session calls keepForSession as the
// first statement of its build: the first time it is built while a staff member is signed in, the
// registry subscribes to it, so the container keeps it (and its last value) while no view watches
// it; an invalidation still rebuilds it in place. closeSessionKeepAlives ends every keep-alive at a
// sign-out or workplace change; providers that nothing watches are then dropped, and the next
// build after a new sign-in records them again.
//
// Whether somebody is signed in is the session room's to say: it binds sessionSignedInProvider in
// its list of overrides. In a container without it, nothing is kept.

#include "platform/async/microtask.h"
#include "platform/reactive/any_provider.h"
#include "platform/reactive/provider_container.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace corvel {

class SessionKeepAliveRegistry {
 public:
  bool contains(const platform::AnyProvider& provider) const;
  void record(const platform::AnyProvider& provider, platform::ProviderSubscriptionBase subscription);
  int size() const { return static_cast<int>(entries_.size()); }
  bool isEmpty() const { return entries_.empty(); }
  // The recorded providers in the order they were recorded.
  QList<platform::AnyProvider> providers() const;

 private:
  friend void closeSessionKeepAlives(SessionKeepAliveRegistry& registry);
  std::vector<std::pair<platform::AnyProvider, platform::ProviderSubscriptionBase>> entries_;
};

inline const platform::Provider<std::shared_ptr<SessionKeepAliveRegistry>> sessionKeepAliveRegistryProvider{
    [](platform::Ref) { return std::make_shared<SessionKeepAliveRegistry>(); },
    {.name = QStringLiteral("sessionKeepAliveRegistryProvider")}};

// Ends the keep-alive of every recorded provider: the map is emptied first, then each subscription
// is closed in the order they were recorded.
void closeSessionKeepAlives(SessionKeepAliveRegistry& registry);

// Whether a staff member is signed in; false until the session room binds it.
inline const platform::Provider<bool> sessionSignedInProvider{
    [](platform::Ref) { return false; }, {.name = QStringLiteral("sessionSignedInProvider")}};

// The first statement of the build of each data provider that lives for the session; `provider`
// is the provider being built (for a family: the member).
template <typename Kind>
void keepForSession(platform::Ref ref, const platform::ProviderOf<Kind>& provider) {
  const std::shared_ptr<SessionKeepAliveRegistry> registry = ref.read(sessionKeepAliveRegistryProvider);
  if (registry->contains(provider)) return;
  // Held until the microtask, so the container does not drop the provider meanwhile.
  auto link = std::make_shared<platform::KeepAliveLink>(ref.keepAlive());
  platform::ProviderContainer* container = &ref.container();
  // After the build step has returned: a subscription never starts inside a build.
  platform::scheduleMicrotask(
      [ref, provider, registry, link, container] {
        if (ref.mounted() && !registry->contains(provider) && container->read(sessionSignedInProvider)) {
          auto subscription = container->listen(provider, [](const auto&, const auto&) {});
          (void)subscription.read();
          registry->record(provider, std::move(subscription));
        }
        link->close();
      },
      container);
}

}  // namespace corvel
