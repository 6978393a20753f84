/*
 * Turns the platform registry into a plain function, so callers can open a link without knowing
 * the registry or its LinkOpener.
 */
#include "app/core/platform_services/external_url_opener.h"

#include "app/core/platform_services/platform_registry_provider.h"
#include "platform/reactive/provider_container.h"
#include "platform/services/link_opener.h"
#include "platform/services/platform_registry.h"

namespace corvel {
namespace {

ExternalUrlOpener buildExternalUrlOpener(platform::Ref ref) {
  platform::PlatformRegistry* registry = ref.watch(platformRegistryProvider);
  // The LinkOpener is looked up at each call, not at build. A null registry gives false, the same
  // answer as a link that was not opened.
  return [registry](const QUrl& url) { return registry && registry->get<platform::LinkOpener>().openUrl(url); };
}

}  // namespace

const platform::Provider<ExternalUrlOpener> externalUrlOpenerProvider{
    buildExternalUrlOpener, {.name = QStringLiteral("externalUrlOpenerProvider")}};

}  // namespace corvel
