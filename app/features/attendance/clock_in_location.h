#pragma once
// The position sent with a clock-in, looked up through the location seam: the device's location
// services, the app's access (with the disclosure before the system's prompt) and one fix.

#include "app/features/attendance/attendance_status.h"
#include "app/services/location_service.h"

#include <QCoroTask>
#include <chrono>
#include <memory>

namespace corvel {

// The longest wait for a fix.
inline constexpr std::chrono::milliseconds clockInFixLimit{8000};

// The coordinates, or why there are none. Never throws: a failing step gives `error` (`timeout`
// when no fix came in time).
[[nodiscard]] QCoro::Task<LocationResult> acquireClockInLocation(std::shared_ptr<LocationService> location);

}  // namespace corvel
