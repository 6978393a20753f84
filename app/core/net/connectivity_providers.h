#pragma once
// Whether the device has a network connection, from the platform's connectivity service.

#include "platform/reactive/provider.h"

namespace corvel {

// The current connectivity first, then one value for each change the platform reports, while it is
// watched.
extern const platform::EventProvider<bool> onlineProvider;
// True only when onlineProvider holds false: loading or failed counts as online.
extern const platform::Provider<bool> offlineProvider;

}  // namespace corvel
