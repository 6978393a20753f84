/*
 * Centres a spinner in a box of fixed height.
 */
#include "app/features/requests/tickets_loading_view.h"

#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/progress_ring.h"

#include <QVBoxLayout>

namespace corvel {

TicketsLoadingView::TicketsLoadingView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tickets-loading"));
  setFixedHeight(boxHeight);
  auto* ring = new ProgressRing(spinnerSize, 3, this);
  ring->setColor(QColor::fromRgb(palette::accent));
  // The alignment keeps the ring at its own size in the middle instead of stretching it over the
  // box.
  makeColumn(this)->addWidget(ring, 0, Qt::AlignCenter);
}

}  // namespace corvel
