#pragma once
// The location seam of the app: the disclosure before the system's prompt, the state of the
// device's location services and of the app's access to them, one position fix, and the system's
// settings pages. Virtual so that tests can put a recording stand-in in.
//
// On the desktop there is no permission query: the access reads notGranted until it was asked in
// this process, and asking grants it for use while the app runs (the system asks, if at all, at the
// first fix). The disclosure is the attendance room's dialog, bound from its init function.

#include "app/services/location_purpose.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QGeoPositionInfo>
#include <chrono>
#include <memory>

namespace corvel {

namespace platform {
class PlatformRegistry;
class ProviderContainer;
}  // namespace platform

// The platform's answer about the app's use of location, by its codes 0 to 3.
enum class LocationAccess { notGranted, blocked, grantedWhileInUse, grantedAlways };

// The access of a platform code; any other code throws std::invalid_argument.
LocationAccess locationAccessOfCode(int code);

// Shows the disclosure for `purpose`; true only when the staff member chose to go on.
using LocationDisclosure = QCoro::Task<bool> (*)(platform::ProviderContainer& container, LocationPurpose purpose);
// Unbound, every disclosure is declined.
void bindLocationDisclosure(LocationDisclosure disclosure);

class LocationService {
 public:
  // Either may be null (then the service is off and no page opens).
  LocationService(platform::PlatformRegistry* registry = nullptr, platform::ProviderContainer* container = nullptr)
      : registry_(registry), container_(container) {}
  virtual ~LocationService() = default;

  [[nodiscard]] virtual QCoro::Task<bool> confirmDisclosure(LocationPurpose purpose);
  // Whether the device can give positions at all.
  [[nodiscard]] virtual QCoro::Task<bool> isServiceEnabled();
  [[nodiscard]] virtual QCoro::Task<LocationAccess> readLocationAccess();
  // Shows the system's prompt where there is one and gives the answer.
  [[nodiscard]] virtual QCoro::Task<LocationAccess> askLocationAccess();
  // One fix with the highest accuracy within timeLimit; throws platform::GeolocationError.
  [[nodiscard]] virtual QCoro::Task<QGeoPositionInfo> currentPosition(std::chrono::milliseconds timeLimit);
  // Open the system's settings page of the app, or of location; false when none opened.
  virtual bool openAppSettingsPage();
  virtual bool openLocationSettingsPage();

 private:
  platform::PlatformRegistry* registry_;
  platform::ProviderContainer* container_;
  bool asked_ = false;
};

extern const platform::Provider<std::shared_ptr<LocationService>> locationServiceProvider;

}  // namespace corvel
