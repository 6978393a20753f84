#pragma once
// One customer's rating of an order the staff member worked on: its stars (with "Whole meal" when
// the whole meal was rated) and when, the comment, the staff member's role and the reasons as
// chips, on a white card.

#include "app/features/performance/customer_rating.h"
#include "app/features/performance/dish_rating_card.h"

namespace corvel {

class CustomerRatingCard final : public FeedbackCard {
  Q_OBJECT
 public:
  CustomerRatingCard(const CustomerRating& rating, QWidget* parent);
  void setRating(const CustomerRating& rating);
  const CustomerRating& rating() const { return rating_; }

 private:
  void rebuild();

  CustomerRating rating_;
};

}  // namespace corvel
