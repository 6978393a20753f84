/*
 * Builds an icon above a line of muted text, both centred, and paints the card's frame behind
 * them. The content is set once in the constructor, so the owner has only to show or hide the
 * card.
 */
#include "app/features/requests/tickets_empty_view.h"

#include "app/features/performance/dish_rating_card.h"
#include "app/features/requests/requests_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QVBoxLayout>

namespace corvel {

TicketsEmptyView::TicketsEmptyView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tickets-empty"));
  auto* column = makeColumn(this, 12, 24);
  column->addWidget(new IconView(QStringLiteral("sticky_note_2"), 36, QColor::fromRgb(palette::accent), this), 0,
                    Qt::AlignHCenter);
  auto* text = new PlainLabel(l10nOf(this).text(requests_texts::ticketsEmpty), appFont(14), palette::mutedText, this);
  text->setObjectName(QStringLiteral("tickets-empty-text"));
  // Lets the text run over several lines in a narrow column.
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignHCenter);
  column->addWidget(text);
}

// A plain QWidget subclass draws nothing of its own; the frame is painted first and the children
// appear on top of it.
void TicketsEmptyView::paintEvent(QPaintEvent*) { paintCardFrame(this, 16, palette::outline, 1, palette::surface); }

}  // namespace corvel
