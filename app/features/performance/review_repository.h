#pragma once
// The client of the reviews of the signed-in staff member. ReviewRepository is the interface its
// users hold (tests put a fake in); HttpReviewRepository sends each call as one request on the
// app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/performance/review.h"

#include <QCoroTask>
#include <QList>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class ReviewRepository {
 public:
  virtual ~ReviewRepository() = default;

  // GET "/me/reviews", no body; the reply is a list of reviews (the latest first) or null.
  [[nodiscard]] virtual QCoro::Task<QList<Review>> fetchReviews() = 0;
};

class HttpReviewRepository final : public ReviewRepository {
 public:
  explicit HttpReviewRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<QList<Review>> fetchReviews() override;

 private:
  ApiClient client_;
};

// The reviews of a reply: null is the empty list; anything else must be a list of objects.
QList<Review> parseReviewsReply(const nlohmann::json& body);

}  // namespace corvel
