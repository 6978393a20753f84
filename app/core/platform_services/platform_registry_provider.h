#pragma once
// The platform services of the process (audio, desktop notifications, the tray, …), for the
// providers that build on them. Only the program can give it: the app's entry point supplies the
// runner's registry, a test one with fakes.

#include "platform/reactive/provider.h"

namespace corvel {
namespace platform {
class PlatformRegistry;
}

extern const platform::Provider<platform::PlatformRegistry*> platformRegistryProvider;

}  // namespace corvel
