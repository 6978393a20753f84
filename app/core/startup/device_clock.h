#pragma once
// The device's clock as a provider: what reads the time of the machine itself (the presence beat,
// the age of an order, the tickers of the work screens) reads it here, so that a test can put a
// virtual clock in (a VirtualScheduler is one).

#include "platform/async/clock.h"
#include "platform/reactive/provider.h"

namespace corvel {

// The system clock unless overridden; never null. The clock outlives the container.
extern const platform::Provider<const platform::Clock*> deviceClockProvider;

}  // namespace corvel
