/*
 * Answers whether location may be used and fetches position fixes, wrapping the platform's
 * Geolocation and LinkOpener behind a disclosure step bound at run time. Access is not looked up
 * from the system: asked_ in the service instance is the only record, set by askLocationAccess and
 * read by readLocationAccess. A missing registry or container is handled in the operation that
 * needs it.
 */
#include "app/services/location_service.h"

#include "app/core/platform_services/platform_registry_provider.h"
#include "platform/reactive/provider_container.h"
#include "platform/services/geolocation.h"
#include "platform/services/link_opener.h"
#include "platform/services/platform_registry.h"

#include <QUrl>
#include <stdexcept>

namespace corvel {
namespace {

// Shared by every LocationService in the process; a later bind replaces it, and binding nullptr
// declines disclosures again.
LocationDisclosure boundDisclosure = nullptr;

// Windows keeps the app's and the device's location switches on one page.
bool openLocationPrivacyPage(platform::PlatformRegistry* registry) {
#ifdef Q_OS_WIN
  if (!registry) return false;
  return registry->get<platform::LinkOpener>().openUrl(QUrl(QStringLiteral("ms-settings:privacy-location")));
#else
  (void)registry;
  return false;
#endif
}

}  // namespace

TextPair locationPurposeText(LocationPurpose) {
  return {"Để xác nhận bạn có mặt tại quán khi chấm công.", "To confirm you are at the shop when you clock in."};
}

LocationAccess locationAccessOfCode(int code) {
  // The bound and the cast both rely on the declared order of LocationAccess: 2 gives
  // grantedWhileInUse, 4 throws. A value added at the end must move the bound.
  if (code < 0 || code > static_cast<int>(LocationAccess::grantedAlways)) {
    throw std::invalid_argument("unknown location access code " + std::to_string(code));
  }
  return static_cast<LocationAccess>(code);
}

void bindLocationDisclosure(LocationDisclosure disclosure) { boundDisclosure = disclosure; }

QCoro::Task<bool> LocationService::confirmDisclosure(LocationPurpose purpose) {
  if (!boundDisclosure || !container_) co_return false;
  co_return co_await boundDisclosure(*container_, purpose);
}

QCoro::Task<bool> LocationService::isServiceEnabled() {
  co_return registry_ && registry_->get<platform::Geolocation>().isAvailable();
}

QCoro::Task<LocationAccess> LocationService::readLocationAccess() {
  co_return asked_ ? LocationAccess::grantedWhileInUse : LocationAccess::notGranted;
}

// Makes no system call, so the grant does not promise a fix: currentPosition can still throw
// afterwards.
QCoro::Task<LocationAccess> LocationService::askLocationAccess() {
  asked_ = true;
  co_return LocationAccess::grantedWhileInUse;
}

QCoro::Task<QGeoPositionInfo> LocationService::currentPosition(std::chrono::milliseconds timeLimit) {
  if (!registry_) {
    // Thrown inside the coroutine, so the caller meets it at co_await, just like a failed fix.
    throw platform::GeolocationError(platform::GeolocationError::Reason::unavailable, "no location services");
  }
  co_return co_await registry_->get<platform::Geolocation>().currentPosition(timeLimit);
}

bool LocationService::openAppSettingsPage() { return openLocationPrivacyPage(registry_); }

bool LocationService::openLocationSettingsPage() { return openLocationPrivacyPage(registry_); }

const platform::Provider<std::shared_ptr<LocationService>> locationServiceProvider{
    [](platform::Ref ref) {
      return std::make_shared<LocationService>(ref.read(platformRegistryProvider), &ref.container());
    },
    {.name = QStringLiteral("locationServiceProvider")}};

}  // namespace corvel
