/*
 * Stacks a message and an optional button in one column and paints the frame behind them itself.
 * The padding and the corner radius come from DishRatingCard, so a change there reshapes this card
 * too. The message has no setter, so another text needs a new card.
 */
#include "app/features/performance/ratings_message_card.h"

#include "app/features/performance/dish_rating_card.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"

namespace corvel {

RatingsMessageCard::RatingsMessageCard(const QString& message, const QString& actionLabel, std::function<void()> action,
                                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("ratings-message"));
  auto* column = makeColumn(this, 12, DishRatingCard::padding);
  message_ = new PlainLabel(message, appFont(14), palette::mutedText, this);
  message_->setObjectName(QStringLiteral("ratings-message-text"));
  column->addWidget(message_);
  // An empty std::function tests as false here; calling one would throw std::bad_function_call, so
  // no button is made for it.
  if (!actionLabel.isEmpty() && action) {
    auto* button = new SecondaryButton(actionLabel, this);
    button->setObjectName(QStringLiteral("ratings-message-action"));
    button->setButtonHeight(44);
    button->setHorizontalPadding(16);
    button->setOnPressed(std::move(action));
    column->addWidget(button, 0, Qt::AlignLeft);
  }
}

QString RatingsMessageCard::message() const { return message_->text(); }

void RatingsMessageCard::paintEvent(QPaintEvent*) {
  paintCardFrame(this, DishRatingCard::cornerRadius, palette::outline, 1, palette::surface);
}

}  // namespace corvel
