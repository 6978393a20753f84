
/*
 * Picks the clock and scheduler for a widget, falling back to the system's for a null widget; the
 * result holds references, so use it while the container lives.
 */
#include "app/auth/session_time.h"
#include "app/auth/auth_providers.h"
#include "app/core/startup/device_clock.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

SessionTime sessionTimeOf(const QWidget* widget) {
  platform::ProviderContainer* container = widget ? platform::providerContainerOf(widget) : nullptr;
  if (!container) return {platform::systemClock(), platform::systemScheduler()};
  return {*container->read(deviceClockProvider), *container->read(sessionSchedulerProvider)};
}

}  // namespace corvel
