/*
 * Walks through the steps that can each end the lookup: location services, access, disclosure,
 * system prompt, fix. A refusal returns its own failure at once, while an exception is turned into
 * a failure and logged at the end. `location` must not be null.
 */
#include "app/features/attendance/clock_in_location.h"

#include "app/core/log/debug_log.h"
#include "platform/services/geolocation.h"

#include <exception>

namespace corvel {
namespace {

LocationResult failed(LocationFailure failure) {
  LocationResult result;
  result.failure = failure;
  return result;
}

}  // namespace

QCoro::Task<LocationResult> acquireClockInLocation(std::shared_ptr<LocationService> location) {
  LocationFailure failure = LocationFailure::error;
  QString reason;
  try {
    if (!co_await location->isServiceEnabled()) co_return failed(LocationFailure::serviceOff);
    LocationAccess access = co_await location->readLocationAccess();
    // Only undecided access leads to the disclosure and the prompt; access already granted or
    // blocked skips both. The prompt's answer replaces `access`, so the two checks below serve
    // both paths.
    if (access == LocationAccess::notGranted) {
      if (!co_await location->confirmDisclosure(LocationPurpose::clockIn)) {
        co_return failed(LocationFailure::declinedDisclosure);
      }
      access = co_await location->askLocationAccess();
    }
    if (access == LocationAccess::blocked) co_return failed(LocationFailure::deniedForever);
    if (access == LocationAccess::notGranted) co_return failed(LocationFailure::denied);
    const QGeoPositionInfo fix = co_await location->currentPosition(clockInFixLimit);
    LocationResult result;
    result.lat = fix.coordinate().latitude();
    result.lng = fix.coordinate().longitude();
    co_return result;
  } catch (const platform::GeolocationError& e) {
    // Any other reason keeps the initial `error`, as do the handlers below.
    if (e.reason() == platform::GeolocationError::Reason::timedOut) failure = LocationFailure::timeout;
    reason = QString::fromUtf8(e.what());
  } catch (const std::exception& e) {
    reason = QString::fromUtf8(e.what());
  } catch (...) {
    reason = QStringLiteral("unknown failure");
  }
  debugLog("[attendance] ", QStringLiteral("location: ") + reason);
  co_return failed(failure);
}

}  // namespace corvel
