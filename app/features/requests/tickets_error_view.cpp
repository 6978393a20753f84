/*
 * Builds a card with an icon, the error message and a retry button, centred one under another on a
 * painted frame. The message arrives as finished text, and the card does not change after
 * construction: pressing the button only runs the callback, and it is up to the owner to replace
 * the card.
 */
#include "app/features/requests/tickets_error_view.h"

#include "app/features/performance/dish_rating_card.h"
#include "app/features/requests/requests_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"

#include <QVBoxLayout>

namespace corvel {

TicketsErrorView::TicketsErrorView(const QString& message, std::function<void()> retry, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("tickets-error"));
  auto* column = makeColumn(this, 12, 24);
  column->addWidget(new IconView(QStringLiteral("error_outline"), 36, QColor::fromRgb(palette::danger), this), 0,
                    Qt::AlignHCenter);
  auto* text = new PlainLabel(message, appFont(14), palette::text, this);
  text->setObjectName(QStringLiteral("tickets-error-text"));
  // The message comes from the caller and can be of any length, so it has to wrap.
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignHCenter);
  column->addWidget(text);
  auto* button = new SecondaryButton(l10nOf(this).text(requests_texts::retry), this);
  button->setObjectName(QStringLiteral("tickets-retry"));
  // The button takes over the callback; the view keeps no copy.
  button->setOnPressed(std::move(retry));
  column->addWidget(button, 0, Qt::AlignHCenter);
}

void TicketsErrorView::paintEvent(QPaintEvent*) { paintCardFrame(this, 16, palette::outline, 1, palette::surface); }

}  // namespace corvel
