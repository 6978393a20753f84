/*
 * Paints a card with a heading and four rows, each a label with its count. showTickets counts the
 * requests by status, compares the result with what is on screen, and rebuilds the rows only when
 * a label or a number differs. rows_ is both the record for that comparison and what rows()
 * returns.
 */
#include "app/features/requests/ticket_overview.h"

#include "app/features/performance/dish_rating_card.h"
#include "app/features/requests/requests_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {

TicketOverview::TicketOverview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ticket-overview"));
  auto* column = makeColumn(this, 12, 16);
  column->addWidget(new PlainLabel(l10nOf(this).text(requests_texts::overview), appFont(17, 700), palette::text, this));
  rowsBox_ = new QWidget(this);
  rowsColumn_ = makeColumn(rowsBox_, 10);
  column->addWidget(rowsBox_);
}

void TicketOverview::showTickets(const QList<Ticket>& tickets) {
  const AppLocalizations& texts = l10nOf(this);
  // Matches the status text exactly, case included. Five requests, two PENDING, one APPROVED, one
  // REJECTED and one with another status, give the rows 5, 2, 1 and 1.
  const auto countOf = [&tickets](const char* status) {
    return std::count_if(tickets.begin(), tickets.end(),
                         [status](const Ticket& ticket) { return ticket.status == QLatin1String(status); });
  };
  struct Row {
    QString label;
    qsizetype count;
    QColor color;
  };
  const QList<Row> rows{
      {texts.text(requests_texts::total), tickets.size(), QColor::fromRgb(palette::text)},
      {texts.text(requests_texts::statusPending), countOf("PENDING"), toneTextColor(ChipTone::warning)},
      {texts.text(requests_texts::statusApproved), countOf("APPROVED"), toneTextColor(ChipTone::success)},
      {texts.text(requests_texts::statusRejected), countOf("REJECTED"), toneTextColor(ChipTone::destructive)},
  };
  QList<QPair<QString, QString>> shown;
  for (const Row& row : rows) shown.append({row.label, QString::number(row.count)});
  // rows_ starts empty while shown has four entries, so the first call builds the rows even when
  // there are no requests and each count is 0.
  if (shown == rows_) return;
  rows_ = shown;
  // takeAt hands the item over to the caller, so whatever is taken out here has to be deleted
  // here.
  while (QLayoutItem* item = rowsColumn_->takeAt(0)) {
    if (QLayout* inner = item->layout()) {
      while (QLayoutItem* child = inner->takeAt(0)) {
        // Deleting a layout item leaves its widget alive; without this the old labels would stay
        // in rowsBox_ under the new ones.
        delete child->widget();
        delete child;
      }
    }
    // For a row the item is the QHBoxLayout itself, so it is deleted only after its children have
    // been taken out.
    delete item;
  }
  for (const Row& row : rows) {
    auto* line = new QHBoxLayout;
    line->addWidget(new PlainLabel(row.label, appFont(14), palette::mutedText, rowsBox_), 1);
    auto* count = new PlainLabel(QString::number(row.count), appFont(15, 700), palette::text, rowsBox_);
    count->setColor(row.color);
    line->addWidget(count);
    rowsColumn_->addLayout(line);
  }
}

void TicketOverview::paintEvent(QPaintEvent*) {
  paintCardFrame(this, 16, palette::outline, 1, palette::surface);
}

}  // namespace corvel
