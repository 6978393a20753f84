#pragma once
// A courier's three writes on a delivery of the signed-in staff member's store: take it, give it
// back, mark it delivered. Whatever comes of the request the three views reload, keeping their
// lists on screen: the server may have done the work before a reply failed to read. A failure
// then goes on to the caller.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <memory>

namespace corvel {

namespace platform {
class ProviderContainer;
}

class DeliveriesRepository;

enum class DeliveryAction { claim, giveBack, deliver };

class DeliveriesController {
 public:
  // The store id is empty without a store; the views reload in `container` (nothing once it is gone).
  DeliveriesController(std::shared_ptr<DeliveriesRepository> repository, QString storeId,
                       QPointer<platform::ProviderContainer> container);

  // The argument is the reason of a give-back and the collected method ("CASH", "TRANSFER" or
  // empty) of a delivery; a claim takes none.
  [[nodiscard]] QCoro::Task<> runDeliveryAction(QString orderId, DeliveryAction action, QString argument) const;

 private:
  std::shared_ptr<DeliveriesRepository> repository_;
  QString storeId_;
  QPointer<platform::ProviderContainer> container_;
};

extern const platform::Provider<std::shared_ptr<DeliveriesController>> deliveriesControllerProvider;

}  // namespace corvel
