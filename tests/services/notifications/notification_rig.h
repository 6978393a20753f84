#pragma once
// A container whose notification services stand on fake platform services: the desktop notifier
// records what was shown, the audio player what was played. The push channel's state, the
// permissions and the live orders are the test's.

#include "app/auth/session_state.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/services/push_service.h"
#include "platform/reactive/provider_container.h"
#include "tests/support/fakes/fake_platform.h"

#include <QList>
#include <memory>
#include <vector>

namespace corvel::test {

class ScriptedPushService final : public PushService {
 public:
  bool isPushChannelActive() const override { return channelActive; }
  bool channelActive = false;
};

// The live orders the rig's container answers with (read again after an invalidation).
inline QList<Order>& rigLiveOrders() {
  static QList<Order> orders;
  return orders;
}

inline QCoro::Task<QList<Order>> loadRigLiveOrders(platform::Ref) {
  QList<Order> orders = rigLiveOrders();  // a copy: the list stays the test's
  co_return orders;
}

struct NotificationRig {
  explicit NotificationRig(std::vector<platform::Override> extra = {}) : container(overridesWith(std::move(extra))) {
    rigLiveOrders().clear();
  }
  ~NotificationRig() { rigLiveOrders().clear(); }

  void setPermissions(const PermissionSet& permissions) { container.notifier(permissionsProvider).set(permissions); }

  FakePlatform platform;
  std::shared_ptr<ScriptedPushService> push = std::make_shared<ScriptedPushService>();
  platform::ProviderContainer container;

 private:
  std::vector<platform::Override> overridesWith(std::vector<platform::Override> extra) {
    std::vector<platform::Override> all{
        platformRegistryProvider.overrideWithValue(&platform.registry()),
        pushServiceProvider.overrideWithValue(std::static_pointer_cast<PushService>(push)),
        liveOrdersProvider.overrideWith([] { return std::make_unique<LiveOrdersNotifier>(loadRigLiveOrders); }),
    };
    for (platform::Override& entry : extra) all.push_back(std::move(entry));
    return all;
  }
};

}  // namespace corvel::test
