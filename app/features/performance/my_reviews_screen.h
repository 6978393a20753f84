#pragma once
// "My reviews" at "/me/reviews": what customers said about the staff member's work (their orders
// and, for kitchen staff, their dishes), then the reviews that managers published, with their
// average.

#include "app/features/performance/review.h"
#include "platform/reactive/consumer.h"

#include <QList>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace corvel {

class CustomerRatingsView;
class KeyedList;
class PageStateStack;
class PlainLabel;
class ReviewsSummaryCard;

class MyReviewsScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideFrom = 600;
  static constexpr int rowFrom = 620;  // content width for the reviews and the overview side by side

  explicit MyReviewsScreen(QWidget* parent);
  PageStateStack* page() const { return page_; }
  KeyedList* reviewCards() const { return cards_; }
  ReviewsSummaryCard* summary() const { return summary_; }
  // Whether the overview stands at the right of the reviews.
  bool overviewBeside() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void showReviews(const QList<Review>& reviews);

  PageStateStack* page_;
  QVBoxLayout* column_;
  PlainLabel* title_;
  PlainLabel* subtitle_;
  QPointer<CustomerRatingsView> customers_;
  QWidget* customersSlot_;
  QWidget* empty_;
  QWidget* managers_;
  QBoxLayout* managersLayout_;
  PlainLabel* recentTitle_;
  PlainLabel* overviewTitle_;
  KeyedList* cards_;
  ReviewsSummaryCard* summary_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
