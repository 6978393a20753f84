#pragma once
// The two writes of the requests: send a new one and withdraw a pending one. After a success the
// list reloads, keeping the requests on screen while it loads; a failure goes on to the caller and
// the client reloads nothing (the data-group refresh still follows a 409).

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <memory>

namespace corvel {

namespace platform {
class ProviderContainer;
}

class TicketRepository;

class TicketActions {
 public:
  // The list reloads in `container` (nothing once it is gone).
  TicketActions(std::shared_ptr<TicketRepository> repository, QPointer<platform::ProviderContainer> container);

  [[nodiscard]] QCoro::Task<> createTicket(QString category, QString title, QString body, QString clientRequestId);
  [[nodiscard]] QCoro::Task<> cancelTicket(QString ticketId);

 private:
  std::shared_ptr<TicketRepository> repository_;
  QPointer<platform::ProviderContainer> container_;
};

extern const platform::Provider<std::shared_ptr<TicketActions>> ticketActionsProvider;

}  // namespace corvel
