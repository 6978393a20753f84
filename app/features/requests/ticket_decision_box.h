#pragma once
// The manager's decision in a request's detail: the reply and who decided when, in a box tinted
// with the tone of the decision.

#include "app/features/requests/ticket.h"

#include <QString>
#include <QWidget>

namespace corvel {

// The decider's name and the decision's time ("HH:mm dd/MM/yyyy"), joined by " · " when both are
// there; empty when neither is.
QString ticketDeciderLine(const Ticket& ticket);

// Whether the detail shows the box: a decided request with a reply or a decider line.
bool showsTicketDecision(const Ticket& ticket);

class TicketDecisionBox final : public QWidget {
  Q_OBJECT
 public:
  TicketDecisionBox(const Ticket& ticket, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ChipTone tone_;
};

}  // namespace corvel
