#pragma once
// What the session starts and stops, as the app runs it: the store event socket (its state into
// storeSocketStateProvider), the device registration (the push service's, on the desktop the desk
// machine's), the live orders and the attendance status of the feature rooms.
// initRoot binds it to sessionServicesProvider.

#include "app/auth/session_services.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

class StaffSessionServices final : public SessionServices {
 public:
  // The container must outlive this object (it is one of its providers' values).
  explicit StaffSessionServices(platform::ProviderContainer& container) : container_(container) {}

  void startStoreSocket(QString storeId) override;
  void stopStoreSocket() override;
  void restartStoreSocket() override;
  bool storeSocketConnected() const override;
  [[nodiscard]] QCoro::Task<> registerDevice() override;
  [[nodiscard]] QCoro::Task<> unregisterDevice() override;
  void reloadLiveOrders() override;
  void invalidateAttendanceStatus() override;

 private:
  platform::ProviderContainer& container_;
};

std::shared_ptr<SessionServices> buildStaffSessionServices(platform::Ref ref);

}  // namespace corvel
