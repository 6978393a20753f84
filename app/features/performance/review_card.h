#pragma once
// One review that a manager published: its stars and when, the comment, the reviewer and a chip per
// criterion score, on a white card.

#include "app/features/performance/review.h"

#include <QWidget>

namespace corvel {

class ReviewCard final : public QWidget {
  Q_OBJECT
 public:
  ReviewCard(const Review& review, QWidget* parent);
  // Shows another review in place.
  void setReview(const Review& review);
  const Review& review() const { return review_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  Review review_;
  QWidget* content_ = nullptr;
};

}  // namespace corvel
