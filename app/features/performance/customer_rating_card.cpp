/*
 * Lays out one customer rating as a card whose rows depend on the data. The constructor and
 * setRating both store the rating and then call rebuild, which starts from fresh content and adds
 * just the rows that the rating has something for, so no row of an earlier rating can linger.
 */
#include "app/features/performance/customer_rating_card.h"

#include "app/features/performance/customer_rating_tags.h"
#include "app/features/performance/dish_rating_card.h"
#include "app/features/performance/review_time_text.h"
#include "app/features/performance/reviews_texts.h"
#include "app/features/performance/star_row.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvel {

CustomerRatingCard::CustomerRatingCard(const CustomerRating& rating, QWidget* parent)
    : FeedbackCard(QStringLiteral("customer-rating-card"), parent), rating_(rating) {
  rebuild();
}

// An equal rating keeps the widgets as they are, including the time text worked out at the last
// rebuild.
void CustomerRatingCard::setRating(const CustomerRating& rating) {
  if (rating == rating_) return;
  rating_ = rating;
  rebuild();
}

// rating_ must be set before this runs, since every row is read from it. New widgets get the
// content host as parent, not the card.
void CustomerRatingCard::rebuild() {
  QVBoxLayout* column = freshContent();
  QWidget* host = content();
  const AppLocalizations& l10n = l10nOf(this);
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  top->addWidget(new StarRow(double(rating_.score), DishRatingCard::starSize, host), 0, Qt::AlignVCenter);
  if (rating_.scope == QLatin1String("WHOLE")) {
    auto* whole = new StatusChip(l10n.text(reviews_texts::wholeMeal), ChipTone::neutral, {}, true, host);
    whole->setObjectName(QStringLiteral("customer-rating-whole"));
    top->addWidget(whole, 0, Qt::AlignVCenter);
  }
  // Without a date the label is still added, with empty text: it carries the stretch of the row
  // and so keeps the stars and the chip at the left.
  auto* time =
      new PlainLabel(rating_.createdAt ? reviewTimeText(l10n, *rating_.createdAt, deviceClockOf(this)) : QString(),
                     appFont(12), palette::mutedText, host);
  time->setObjectName(QStringLiteral("customer-rating-time"));
  time->setWordWrap(false);
  time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  top->addWidget(time, 1);
  column->addLayout(top);
  if (!rating_.comment.isEmpty()) {
    auto* comment = new PlainLabel(rating_.comment, appFont(14, 400), palette::text, host);
    comment->setObjectName(QStringLiteral("customer-rating-comment"));
    column->addWidget(comment);
  }
  // An unknown role has an empty label, and then the whole line is left out rather than shown with
  // a bare prefix.
  const QString role = customerRoleLabel(l10n, rating_.role);
  if (!role.isEmpty()) {
    auto* line = new PlainLabel(l10n.text(reviews_texts::yourRole) + role, appFont(13), palette::mutedText, host);
    line->setObjectName(QStringLiteral("customer-rating-role"));
    column->addWidget(line);
  }
  if (!rating_.tags.isEmpty()) {
    QList<std::pair<QString, ChipTone>> chips;
    // An unknown code still gets a chip, labelled as another reason in the neutral tone, so there
    // are as many chips as tags.
    for (const QString& tag : rating_.tags)
      chips.push_back({customerRatingTagLabel(l10n, tag), customerRatingTagTone(tag)});
    column->addWidget(makeChipWrap(chips, host));
  }
}

}  // namespace corvel
