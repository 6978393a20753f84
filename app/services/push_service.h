#pragma once
// Push messages, in the least form the app root drives: the tap callbacks and the set-up. Virtual
// so that tests can put a recording stand-in in.

#include "app/services/notification_taps.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <memory>

namespace corvel {

class PushService : public NotificationTaps {
 public:
  virtual ~PushService() = default;
  // Without a push back-end (the desktop build) it returns at once.
  [[nodiscard]] virtual QCoro::Task<> init();
  // Whether a push or desk channel delivers the order messages by itself; while it does, the store
  // socket's new-order events raise no notification. Neither exists yet.
  virtual bool isPushChannelActive() const { return false; }
};

extern const platform::Provider<std::shared_ptr<PushService>> pushServiceProvider;

}  // namespace corvel
