#pragma once
// One request in full: its category, status and when it was sent, the description, the manager's
// decision, and for a pending request the way to withdraw it (after a confirmation).

#include "app/features/requests/ticket.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QPointer>

namespace corvel {

class ModalRoute;

class TicketDetailDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 460;

  // Closes with true for "Cancel request", false for Close.
  TicketDetailDialog(ModalRoute* route, const Ticket& ticket, QWidget* parent);

 private:
  QPointer<ModalRoute> route_;
};

// Shows the request (a tap outside closes it); "Cancel request" goes on to confirmCancelTicket
// while the page is there.
[[nodiscard]] QCoro::Task<> openTicketDetail(QWidget* page, Ticket ticket);
// Asks, then withdraws the request through the requests' actions and tells how it went.
[[nodiscard]] QCoro::Task<> confirmCancelTicket(QWidget* page, Ticket ticket);

}  // namespace corvel
