/*
 * Provides a pointer to the process-wide system clock, which the container does not own.
 */
#include "app/core/startup/device_clock.h"

namespace corvel {

const platform::Provider<const platform::Clock*> deviceClockProvider{
    [](platform::Ref) -> const platform::Clock* { return &platform::systemClock(); },
    {.name = QStringLiteral("deviceClockProvider")}};

}  // namespace corvel
