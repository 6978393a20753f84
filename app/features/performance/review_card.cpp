/*
 * Lays one review out as a card, from the stars and the time down to the criterion chips. The
 * constructor and setReview both store the review first and then call rebuild, which makes the
 * widgets anew from review_ alone. Parts without data are left out instead of shown empty.
 */
#include "app/features/performance/review_card.h"

#include "app/features/performance/dish_rating_card.h"
#include "app/features/performance/review_time_text.h"
#include "app/features/performance/reviews_texts.h"
#include "app/features/performance/star_row.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvel {

ReviewCard::ReviewCard(const Review& review, QWidget* parent)
    : FeedbackCard(QStringLiteral("review-card"), parent), review_(review) {
  rebuild();
}

void ReviewCard::setReview(const Review& review) {
  // The comparison covers every field, the scores included, so an equal review keeps the widgets
  // already there.
  if (review == review_) return;
  review_ = review;
  rebuild();
}

void ReviewCard::rebuild() {
  QVBoxLayout* column = freshContent();
  QWidget* host = content();
  const AppLocalizations& l10n = l10nOf(this);
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  top->addWidget(new StarRow(review_.overall, DishRatingCard::starSize, host), 0, Qt::AlignVCenter);
  // The stretch takes the spare width: the stars stay at the left edge, with or without a time at
  // the right.
  top->addStretch(1);
  if (review_.publishedAt) {
    auto* time = new PlainLabel(reviewTimeText(l10n, *review_.publishedAt, deviceClockOf(this)), appFont(12),
                                palette::mutedText, host);
    time->setObjectName(QStringLiteral("review-time"));
    time->setWordWrap(false);
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(time);
  }
  column->addLayout(top);
  if (!review_.comment.isEmpty()) {
    auto* comment = new PlainLabel(review_.comment, appFont(14, 400), palette::text, host);
    comment->setObjectName(QStringLiteral("review-comment"));
    column->addWidget(comment);
  }
  if (!review_.reviewerName.isEmpty()) {
    auto* reviewer = new PlainLabel(l10n.text(reviews_texts::reviewer) + review_.reviewerName, appFont(13),
                                    palette::mutedText, host);
    reviewer->setObjectName(QStringLiteral("review-reviewer"));
    column->addWidget(reviewer);
  }
  if (!review_.scores.isEmpty()) {
    QList<std::pair<QString, ChipTone>> chips;
    for (const ReviewScore& score : review_.scores) {
      // A criterion "Speed" with score 4 reads "Speed 4/5". The fraction went when the JSON was
      // read, so a 4.8 also shows as 4.
      chips.push_back({score.criteriaName + QLatin1Char(' ') + QString::number(score.score) + QStringLiteral("/5"),
                       ChipTone::primary});
    }
    column->addWidget(makeChipWrap(chips, host));
  }
}

}  // namespace corvel
