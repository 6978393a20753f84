/*
 * Carries the session's requests to the providers that do the work, keeping no state beyond the
 * container reference. The device calls are tasks the caller can await, while the live orders
 * reload is started and left to run.
 */
#include "app/root/staff_session_services.h"

#include "app/features/attendance/attendance_providers.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/services/push_service.h"
#include "app/services/store_event_socket.h"
#include "app/services/store_events.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

// The socket is read when it is used, not when this is built: the socket is built on the session's
// refresh, which is built on these services.
void StaffSessionServices::startStoreSocket(QString storeId) {
  container_.read(storeEventSocketProvider)->startStoreSocket(std::move(storeId), storeSocketStateWriter(container_));
}

void StaffSessionServices::stopStoreSocket() { container_.read(storeEventSocketProvider)->stopStoreSocket(); }

void StaffSessionServices::restartStoreSocket() { container_.read(storeEventSocketProvider)->restartStoreSocket(); }

// Answers from the state that the writer given to startStoreSocket fills, without reading the
// socket's own provider; a state other than connected gives false.
bool StaffSessionServices::storeSocketConnected() const {
  return container_.read(storeSocketStateProvider) == WsConnectionState::connected;
}

QCoro::Task<> StaffSessionServices::registerDevice() {
  // The coroutine's own shared pointer keeps the push service alive until its task ends, even if
  // the provider lets go of it meanwhile.
  const std::shared_ptr<PushService> push = container_.read(pushServiceProvider);
  co_await push->registerDevice();
}

QCoro::Task<> StaffSessionServices::unregisterDevice() {
  const std::shared_ptr<PushService> push = container_.read(pushServiceProvider);
  co_await push->unregisterDevice();
}

void StaffSessionServices::reloadLiveOrders() {
  // Spawned because this method is no coroutine: its caller does not wait for the orders.
  platform::spawn(container_.notifier(liveOrdersProvider).reloadLiveOrders(), QStringLiteral("[orders] "));
}

void StaffSessionServices::invalidateAttendanceStatus() { container_.invalidate(attendanceStatusProvider); }

std::shared_ptr<SessionServices> buildStaffSessionServices(platform::Ref ref) {
  return std::make_shared<StaffSessionServices>(ref.container());
}

}  // namespace corvel
