/*
 * Works out whether a ticket has a decision worth showing and draws it as a tinted box.
 * showsTicketDecision is the test to make before building the box, as the constructor takes the
 * ticket to be decided. The tone is fixed at construction and colours both the heading and the
 * background.
 */
#include "app/features/requests/ticket_decision_box.h"

#include "app/core/format/date_format.h"
#include "app/features/requests/requests_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvel {

// A ticket with only a time gives just that time, with no separator in front.
QString ticketDeciderLine(const Ticket& ticket) {
  QStringList parts;
  if (!ticket.deciderName.isEmpty()) parts << ticket.deciderName;
  if (ticket.decidedAt) parts << formatDateTimeShort(*ticket.decidedAt);
  return parts.join(QStringLiteral(" · "));
}

bool showsTicketDecision(const Ticket& ticket) {
  return ticket.isDecided() && (!ticket.decisionNote.isEmpty() || !ticketDeciderLine(ticket).isEmpty());
}

// Everything but APPROVED takes the destructive tone, which means REJECTED for a ticket that
// passed showsTicketDecision.
TicketDecisionBox::TicketDecisionBox(const Ticket& ticket, QWidget* parent)
    : QWidget(parent),
      tone_(ticket.status == QLatin1String("APPROVED") ? ChipTone::success : ChipTone::destructive) {
  setObjectName(QStringLiteral("ticket-decision"));
  auto* column = makeColumn(this, 6, 14);
  // Without a reply the heading goes too, and the box holds just the decider line.
  if (!ticket.decisionNote.isEmpty()) {
    auto* heading =
        new PlainLabel(l10nOf(this).text(requests_texts::managersReply), appFont(13, 700), palette::text, this);
    heading->setObjectName(QStringLiteral("ticket-decision-heading"));
    heading->setColor(toneTextColor(tone_));
    column->addWidget(heading);
    auto* note = new PlainLabel(ticket.decisionNote, appFont(14), palette::text, this);
    note->setObjectName(QStringLiteral("ticket-decision-note"));
    note->setWordWrap(true);
    column->addWidget(note);
  }
  const QString decider = ticketDeciderLine(ticket);
  if (!decider.isEmpty()) {
    auto* line = new PlainLabel(decider, appFont(12), palette::mutedText, this);
    line->setObjectName(QStringLiteral("ticket-decider-line"));
    column->addWidget(line);
  }
}

// A plain QWidget subclass draws no background of its own, so the box paints it; without a pen the
// tint has no outline.
void TicketDecisionBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(toneTint(tone_));
  p.drawRoundedRect(QRectF(rect()), 12, 12);
}

}  // namespace corvel
