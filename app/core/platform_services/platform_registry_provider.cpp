/*
 * Defines the registry's provider through requiredProvider, under its own name and with no
 * fallback registry built here.
 */
#include "app/core/platform_services/platform_registry_provider.h"

#include "platform/reactive/required_provider.h"

namespace corvel {

const platform::Provider<platform::PlatformRegistry*> platformRegistryProvider =
    platform::requiredProvider<platform::PlatformRegistry*>(QStringLiteral("platformRegistryProvider"));

}  // namespace corvel
