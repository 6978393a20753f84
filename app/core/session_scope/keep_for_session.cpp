/*
 * Keeps the session's subscriptions in a vector, one entry for each provider, searched linearly
 * and closed together when the session ends.
 */
#include "app/core/session_scope/keep_for_session.h"

#include <algorithm>

namespace corvel {
bool SessionKeepAliveRegistry::contains(const platform::AnyProvider& provider) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&provider](const auto& entry) { return entry.first == provider; });
}

// The first entry for a provider stays. A second subscription to it is not stored and goes with
// the parameter when the call returns.
void SessionKeepAliveRegistry::record(const platform::AnyProvider& provider,
                                      platform::ProviderSubscriptionBase subscription) {
  if (contains(provider)) return;
  entries_.emplace_back(provider, std::move(subscription));
}

QList<platform::AnyProvider> SessionKeepAliveRegistry::providers() const {
  QList<platform::AnyProvider> out;
  for (const auto& entry : entries_) out.push_back(entry.first);
  return out;
}

void closeSessionKeepAlives(SessionKeepAliveRegistry& registry) {
  // Swapped out before the first close, so code that a close sets off finds the registry empty and
  // cannot disturb this loop; whatever it records goes into the fresh vector.
  auto entries = std::exchange(registry.entries_, {});
  for (auto& entry : entries) entry.second.close();
}

const platform::Provider<std::shared_ptr<SessionKeepAliveRegistry>> sessionKeepAliveRegistryProvider{
    [](platform::Ref) { return std::make_shared<SessionKeepAliveRegistry>(); },
    {.name = QStringLiteral("sessionKeepAliveRegistryProvider")}};

const platform::Provider<bool> sessionSignedInProvider{[](platform::Ref) { return false; },
                                                       {.name = QStringLiteral("sessionSignedInProvider")}};

}  // namespace corvel
