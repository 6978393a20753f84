#pragma once
// The average of a set of ratings on a white card: the number, large, with an amber star, and two
// texts that stand at its right, right-aligned, when the card's inner width is at least 300 px, or
// under it, left-aligned, when narrower.

#include "app/features/performance/review.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace corvel {

class AppLocalizations;
class PlainLabel;

class RatingsSummaryCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int padding = 16;
  static constexpr int besideFrom = 300;

  // The average and its label; the second text reads "all time" (vi "từ trước tới nay").
  RatingsSummaryCard(double average, const QString& label, QWidget* parent);
  void setSummary(double average, const QString& label);
  QString averageText() const;
  QStringList texts() const;
  // Whether the texts stand at the right of the number.
  bool textsBeside() const;

 protected:
  RatingsSummaryCard(QWidget* parent);
  // The number and the texts below or beside it (empty texts are hidden).
  void showSummary(double average, const QStringList& texts);
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeTexts();

  QBoxLayout* layout_;
  PlainLabel* average_;
  QWidget* textsBox_;
  QVBoxLayout* textsColumn_;
  QList<PlainLabel*> texts_;
};

// The sum of every review's overall score over their number (a 0 counts); 0 without reviews.
double reviewsAverage(const QList<Review>& reviews);

// The managers' reviews summed up: the average, "N published reviews" and the month of the latest.
class ReviewsSummaryCard final : public RatingsSummaryCard {
  Q_OBJECT
 public:
  ReviewsSummaryCard(const QList<Review>& reviews, QWidget* parent);
  void setReviews(const QList<Review>& reviews);
};

// "M/yyyy" (vi "tháng M/yyyy") of the first review's publishedAt in local time; empty without one.
QString latestReviewMonthText(const AppLocalizations& l10n, const QList<Review>& reviews);

}  // namespace corvel
