/*
 * Shows an average with a star and a few short texts that move beside or below it. Both cards end
 * in showSummary: the plain one brings a label and the all-time text, ReviewsSummaryCard a count
 * and a month worked out from the reviews. showSummary then calls placeTexts, as does resizeEvent,
 * so the arrangement follows new contents as well as new widths.
 */
#include "app/features/performance/ratings_summary_card.h"

#include "app/core/format/number_format.h"
#include "app/features/performance/dish_rating_card.h"
#include "app/features/performance/reviews_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QBoxLayout>
#include <QHBoxLayout>

namespace corvel {

// Leaves the number blank and makes no text labels; the constructors that delegate to it or derive
// from it fill the card through showSummary.
RatingsSummaryCard::RatingsSummaryCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ratings-summary"));
  layout_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
  layout_->setContentsMargins(padding, padding, padding, padding);
  layout_->setSpacing(10);
  auto* number = new QHBoxLayout;
  number->setSpacing(6);
  average_ = new PlainLabel({}, appFont(36, 800), palette::text, this);
  average_->setObjectName(QStringLiteral("ratings-summary-average"));
  average_->setWordWrap(false);
  number->addWidget(average_);
  number->addWidget(new IconView(QStringLiteral("star"), 28, QColor::fromRgb(palette::warning), this), 0,
                    Qt::AlignVCenter);
  number->addStretch(1);
  layout_->addLayout(number);
  textsBox_ = new QWidget(this);
  textsColumn_ = makeColumn(textsBox_, 4);
  layout_->addWidget(textsBox_);
}

RatingsSummaryCard::RatingsSummaryCard(double average, const QString& label, QWidget* parent)
    : RatingsSummaryCard(parent) {
  setSummary(average, label);
}

void RatingsSummaryCard::setSummary(double average, const QString& label) {
  showSummary(average, {label, l10nOf(this).text(reviews_texts::allTime)});
}

void RatingsSummaryCard::showSummary(double average, const QStringList& texts) {
  average_->setText(formatOneDecimal(this, average));
  // Labels are added when needed and then kept. After a call with two texts, a call with one
  // leaves the second label in place, emptied and hidden by the loop below.
  while (texts_.size() < texts.size()) {
    auto* text = new PlainLabel({}, appFont(14), palette::mutedText, textsBox_);
    text->setObjectName(QStringLiteral("ratings-summary-text"));
    textsColumn_->addWidget(text);
    texts_.append(text);
  }
  for (qsizetype i = 0; i < texts_.size(); ++i) {
    const QString text = i < texts.size() ? texts[i] : QString();
    texts_[i]->setText(text);
    texts_[i]->setVisible(!text.isEmpty());
  }
  if (!texts_.isEmpty()) texts_.first()->setColor(QColor::fromRgb(palette::text));
  placeTexts();
}

QString RatingsSummaryCard::averageText() const { return average_->text(); }

QStringList RatingsSummaryCard::texts() const {
  QStringList shown;
  for (const PlainLabel* text : texts_) {
    // isVisible() would also be false while the card itself is not on screen; isHidden() tells
    // only whether this label was hidden.
    if (!text->isHidden()) shown.append(text->text());
  }
  return shown;
}

bool RatingsSummaryCard::textsBeside() const { return layout_->direction() == QBoxLayout::LeftToRight; }

void RatingsSummaryCard::placeTexts() {
  // A card 332 wide has 332 - 32 = 300 inside and puts the texts beside the number; at 331 they go
  // below.
  const bool beside = width() - 2 * padding >= besideFrom;
  layout_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  const Qt::Alignment align = (beside ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  for (PlainLabel* text : texts_) text->setAlignment(align);
  // With no alignment set, the box fills the full width when stacked, which leaves long texts room
  // to wrap.
  layout_->setAlignment(textsBox_, beside ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment());
}

void RatingsSummaryCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeTexts();
}

void RatingsSummaryCard::paintEvent(QPaintEvent*) {
  paintCardFrame(this, DishRatingCard::cornerRadius, palette::outline, 1, palette::surface);
}

double reviewsAverage(const QList<Review>& reviews) {
  // Without this, 0.0 / 0.0 would give NaN as the average.
  if (reviews.isEmpty()) return 0;
  double sum = 0;
  for (const Review& review : reviews) sum += review.overall;
  return sum / double(reviews.size());
}

QString latestReviewMonthText(const AppLocalizations& l10n, const QList<Review>& reviews) {
  // Only the first review counts, so the list has to come latest first; if that one has no date,
  // the later ones are not tried.
  if (reviews.isEmpty() || !reviews.first().publishedAt) return {};
  // The local day can fall in another month: 20:00 UTC on 31 March is already 1 April at UTC+7,
  // which gives 4/2025 for a review of 2025.
  const QDate day = reviews.first().publishedAt->toLocalTime().date();
  return l10n.text(reviews_texts::monthPrefix) + QString::number(day.month()) + QLatin1Char('/') +
         QString::number(day.year());
}

ReviewsSummaryCard::ReviewsSummaryCard(const QList<Review>& reviews, QWidget* parent) : RatingsSummaryCard(parent) {
  // Replaces the name "ratings-summary" that the base constructor has set, so a lookup by that
  // name does not find this card.
  setObjectName(QStringLiteral("reviews-summary"));
  setReviews(reviews);
}

void ReviewsSummaryCard::setReviews(const QList<Review>& reviews) {
  const AppLocalizations& l10n = l10nOf(this);
  showSummary(reviewsAverage(reviews), {QString::number(reviews.size()) + l10n.text(reviews_texts::publishedReviews),
                                        latestReviewMonthText(l10n, reviews)});
}

}  // namespace corvel
