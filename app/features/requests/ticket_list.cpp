/*
 * Sets the request tiles, or the empty card, beside a column of counts in a 3 to 2 split.
 * showTickets hands the same tickets to the tiles and the counts, and each tile gets the open
 * callback, so a press on it reaches the owner of this widget. Whether the counts show depends on
 * the width alone, which is read on resize.
 */
#include "app/features/requests/ticket_list.h"

#include "app/ui/lists/list_keys.h"
#include "app/features/requests/ticket_overview.h"
#include "app/features/requests/ticket_tile.h"
#include "app/features/requests/tickets_empty_view.h"
#include "app/ui/column.h"
#include "app/ui/lists/keyed_list.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvel {
TicketList::TicketList(std::function<void(const Ticket&)> open, QWidget* parent)
    : QWidget(parent), open_(std::move(open)) {
  setObjectName(QStringLiteral("ticket-list"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(24);
  auto* main = makeColumn(nullptr);
  list_ = new KeyedList(this);
  list_->setObjectName(QStringLiteral("ticket-tiles"));
  list_->buildOnlyInView();
  list_->setSpacing(tileGap, tileGap);
  main->addWidget(list_);
  empty_ = new TicketsEmptyView(this);
  main->addWidget(empty_);
  main->addStretch(1);
  row->addLayout(main, 3);
  overviewColumn_ = new QWidget(this);
  auto* side = makeColumn(overviewColumn_);
  overview_ = new TicketOverview(overviewColumn_);
  side->addWidget(overview_);
  side->addStretch(1);
  row->addWidget(overviewColumn_, 2);
  // Hidden until the first resize event has measured the width, so a narrow page does not start
  // with the counts on it.
  overviewColumn_->setVisible(false);
}

void TicketList::showTickets(const QList<Ticket>& tickets) {
  empty_->setVisible(tickets.isEmpty());
  list_->setVisible(!tickets.isEmpty());
  overview_->showTickets(tickets);
  QStringList ids;
  for (const Ticket& ticket : tickets) ids << ticket.id;
  // Kept by the list, which makes a tile when it comes into view: they hold a copy of the tickets.
  list_->setItems(
      listKeysOf(ids, QStringLiteral("yeucau:")),
      [this, tickets](int index) -> QWidget* {
        // open_ is copied into the tile, so it is still there for the next one.
        auto* tile = new TicketTile(open_, list_);
        // index counts in the order of ids, so the captured list must be the one the ids were made
        // from.
        tile->showTicket(tickets.at(index));
        return tile;
      },
      [tickets](QWidget* child, int index) { static_cast<TicketTile*>(child)->showTicket(tickets.at(index)); });
}

void TicketList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // At 560 px the column shows; at 559 it is hidden and the tiles get the whole row.
  overviewColumn_->setVisible(width() >= overviewFrom);
}

}  // namespace corvel
