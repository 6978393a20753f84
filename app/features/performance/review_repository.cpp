/*
 * Requests the reviews and passes the reply's body to parseReviewsReply, a free function that
 * turns JSON into reviews without needing a client or a request.
 */
#include "app/features/performance/review_repository.h"

#include "app/core/json/json_reader.h"

namespace corvel {

QList<Review> parseReviewsReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("reviews reply"), &Review::fromJson, true);
}

QCoro::Task<QList<Review>> HttpReviewRepository::fetchReviews() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/reviews"));
  co_return parseReviewsReply(reply.body);
}

}  // namespace corvel
