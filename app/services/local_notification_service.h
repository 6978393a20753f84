#pragma once
// The desktop notifications, in the least form the app root drives: the tap callbacks and the
// set-up, which does nothing yet. Virtual so that tests can put a recording stand-in in.

#include "app/services/notification_taps.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <memory>

namespace corvel {

class LocalNotificationService : public NotificationTaps {
 public:
  virtual ~LocalNotificationService() = default;
  [[nodiscard]] virtual QCoro::Task<> ensureInitialized();
};

extern const platform::Provider<std::shared_ptr<LocalNotificationService>> localNotificationServiceProvider;

}  // namespace corvel
