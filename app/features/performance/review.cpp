/*
 * Builds Review and ReviewScore values from JSON: each fromJson reads its keys through a
 * JsonReader that carries the type's name, and Review passes the entries of "scores" to
 * ReviewScore::fromJson.
 */
#include "app/features/performance/review.h"

#include "app/core/json/json_reader.h"

namespace corvel {

ReviewScore ReviewScore::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("ReviewScore"));
  ReviewScore score;
  score.criteriaName = in.text("criteria_name");
  score.score = in.truncatedInteger("score");
  (void)in.optionalReal("weight");
  return score;
}

Review Review::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("Review"));
  Review review;
  (void)in.optionalText("id");
  review.reviewerName = in.text("reviewer_name");
  review.overall = in.real("overall");
  review.comment = in.text("comment");
  review.scores = in.list("scores", &ReviewScore::fromJson);
  // Read tolerantly, so an unreadable time costs only the time, not the review.
  review.publishedAt = in.tolerantDateTime("published_at");
  return review;
}

}  // namespace corvel
