/*
 * Feeds the service's connectivity into two auto-disposed providers: one streams the state, the
 * other reduces it to a bool by watching the first.
 */
#include "app/core/net/connectivity_providers.h"

#include "app/core/platform_services/platform_registry_provider.h"
#include "platform/reactive/provider_container.h"
#include "platform/services/connectivity.h"
#include "platform/services/platform_registry.h"

#include <QObject>

namespace corvel {
namespace {

void watchConnectivity(platform::Ref ref, platform::EventSink<bool> sink) {
  platform::Connectivity* service = nullptr;
  try {
    // A throw here becomes an error of the stream, and nothing is connected.
    service = &ref.watch(platformRegistryProvider)->get<platform::Connectivity>();
  } catch (...) {
    sink.addError(std::current_exception());
    return;
  }
  platform::Connectivity& connectivity = *service;
  // The lambda holds its own copy of sink, since this function returns while the connection lives
  // on.
  const QMetaObject::Connection changes = QObject::connect(&connectivity, &platform::Connectivity::onlineChanged,
                                                           [sink](bool online) { sink.add(online); });
  ref.onDispose([changes] { QObject::disconnect(changes); });
  // The state is read after connecting, so a change in between is still delivered.
  sink.add(connectivity.isOnline());
}

bool readOffline(platform::Ref ref) {
  const platform::AsyncValue<bool> online = ref.watch(onlineProvider);
  // isData comes first, so value is read only when there is one.
  return online.isData() && !online.value();
}

}  // namespace

const platform::EventProvider<bool> onlineProvider{watchConnectivity,
                                                   {.name = QStringLiteral("onlineProvider"), .autoDispose = true}};

const platform::Provider<bool> offlineProvider{readOffline,
                                               {.name = QStringLiteral("offlineProvider"), .autoDispose = true}};

}  // namespace corvel
