#pragma once
// The requests in the order of the reply, 12 px apart (the empty card when there are none), and
// from 560 px of width the overview beside them: the list three fifths, the overview two, 24 px
// apart.

#include "app/features/requests/ticket.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace corvel {

class KeyedList;
class TicketOverview;
class TicketsEmptyView;

class TicketList final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int overviewFrom = 560;
  static constexpr int tileGap = 12;

  TicketList(std::function<void(const Ticket&)> open, QWidget* parent);

  void showTickets(const QList<Ticket>& tickets);
  KeyedList* list() const { return list_; }
  TicketOverview* overview() const { return overview_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<void(const Ticket&)> open_;
  KeyedList* list_;
  TicketsEmptyView* empty_;
  QWidget* overviewColumn_;
  TicketOverview* overview_;
};

}  // namespace corvel
