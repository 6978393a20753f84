#pragma once
// What the session starts and stops around a sign-in and a sign-out, reached through one seam:
// the store event socket, the device registration (on the desktop: the desk machine), the live
// orders and the attendance status. Each operation has its final name; the default does nothing.
// The rooms above the session own the real ones: the composition root binds how they are built
// (bindSessionServices), and sessionServicesProvider builds them that way.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace corvel {

class SessionServices {
 public:
  virtual ~SessionServices() = default;

  // The store event socket of the store (its state goes to the socket's state provider).
  virtual void startStoreSocket(QString storeId) { Q_UNUSED(storeId); }
  virtual void stopStoreSocket() {}
  virtual void restartStoreSocket() {}
  virtual bool storeSocketConnected() const { return false; }

  // Registers this device for messages (on the desktop: the desk machine and its socket).
  [[nodiscard]] virtual QCoro::Task<> registerDevice() { co_return; }
  [[nodiscard]] virtual QCoro::Task<> unregisterDevice() { co_return; }

  // Loads the store's live orders again, keeping the old list when that fails.
  virtual void reloadLiveOrders() {}
  // Drops the attendance status so that it loads again.
  virtual void invalidateAttendanceStatus() {}
};

using SessionServicesFactory = std::function<std::shared_ptr<SessionServices>(platform::Ref)>;
// Called once before the provider container exists; without it the services are the no-op ones.
void bindSessionServices(SessionServicesFactory factory);

extern const platform::Provider<std::shared_ptr<SessionServices>> sessionServicesProvider;

}  // namespace corvel
