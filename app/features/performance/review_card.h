#pragma once
// One review that a manager published: its stars and when, the comment, the reviewer and a chip per
// criterion score, on a white card.

#include "app/features/performance/dish_rating_card.h"
#include "app/features/performance/review.h"

namespace corvel {

class ReviewCard final : public FeedbackCard {
  Q_OBJECT
 public:
  ReviewCard(const Review& review, QWidget* parent);
  // Shows another review in place.
  void setReview(const Review& review);
  const Review& review() const { return review_; }

 private:
  void rebuild();

  Review review_;
};

}  // namespace corvel
