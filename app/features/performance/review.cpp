#include "app/features/performance/review.h"

#include "app/core/json/json_reader.h"

namespace corvel {

Review Review::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("Review"));
  Review review;
  (void)in.optionalText("id");
  review.reviewerName = in.text("reviewer_name");
  review.overall = in.real("overall");
  review.comment = in.text("comment");
  review.publishedAt = in.tolerantDateTime("published_at");
  return review;
}

}  // namespace corvel
