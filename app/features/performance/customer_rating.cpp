/*
 * Turns the customer ratings JSON into value structs, the list reader handing each object in
 * "ratings" to the reader of a single rating. The id of a rating is read but not kept.
 */
#include "app/features/performance/customer_rating.h"

#include "app/core/json/json_reader.h"
#include "app/features/performance/rating_readers.h"

namespace corvel {

CustomerRating CustomerRating::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("CustomerRating"));
  CustomerRating rating;
  (void)in.optionalText("id");
  rating.score = in.truncatedInteger("score");
  rating.comment = in.text("comment");
  rating.tags = in.textsSkippingOthers("tags");
  rating.role = in.text("role");
  rating.scope = in.text("scope");
  // A date that does not parse leaves createdAt empty, and the rest of the rating is still kept.
  rating.createdAt = parseLocalDateOrNull(in.optionalText("created_at"));
  return rating;
}

CustomerRatings CustomerRatings::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("CustomerRatings"));
  CustomerRatings ratings;
  ratings.ratings = in.objectsSkippingOthers("ratings", &CustomerRating::fromJson);
  ratings.total = in.truncatedInteger("total");
  ratings.average = in.real("average");
  return ratings;
}

}  // namespace corvel
