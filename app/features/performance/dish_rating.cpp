/*
 * Reads dish ratings in two shapes: the signed-in member's own list, and a kitchen page with
 * statistics per dish, a feed of ratings and a position to continue from. Both kinds of single
 * rating share one template for their common fields, so a change there affects both lists. Each
 * container reader passes the reader of its elements to JsonReader.
 */
#include "app/features/performance/dish_rating.h"

#include "app/core/json/json_reader.h"
#include "app/features/performance/rating_readers.h"

namespace corvel {
namespace {

// The fields that a guest's rating of a dish has wherever it is listed.
template <typename Rating>
void readDishRatingFields(const JsonReader& in, Rating& rating) {
  // Rating needs these five members under the same names; whatever differs between the types, such
  // as the id, is left to the caller.
  rating.itemName = in.text("item_name");
  rating.score = in.truncatedInteger("score");
  rating.tags = in.texts("tags");
  rating.comment = in.text("comment");
  rating.createdAt = parseLocalDateOrNull(in.optionalText("created_at"));
}

}  // namespace

// The id is read but not stored, unlike in DishRating.
MyDishRating MyDishRating::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("MyDishRating"));
  MyDishRating rating;
  (void)in.optionalText("id");
  readDishRatingFields(in, rating);
  return rating;
}

MyDishRatings MyDishRatings::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("MyDishRatings"));
  MyDishRatings ratings;
  // Elements that are not objects are skipped here, while total is taken from the reply and not
  // counted from the list.
  ratings.ratings = in.objectsSkippingOthers("ratings", &MyDishRating::fromJson);
  ratings.total = in.truncatedInteger("total");
  ratings.average = in.real("average");
  return ratings;
}

TagCount TagCount::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("TagCount"));
  // The values are matched to the members of TagCount by position, so their order must follow its
  // declaration.
  return {in.text("tag"), in.truncatedInteger("count")};
}

DishRatingStat DishRatingStat::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("DishRatingStat"));
  DishRatingStat stat;
  // Stays optional, so a statistic can lack a menu item id and still be read with its name.
  stat.menuItemId = in.optionalText("menu_item_id");
  stat.itemName = in.text("item_name");
  stat.count = in.truncatedInteger("count");
  stat.average = in.real("average");
  stat.topTags = in.list("top_tags", &TagCount::fromJson);
  stat.lowShare = in.real("low_share");
  (void)in.optionalReals("distribution");
  // The distribution is read above but not kept in the result.
  return stat;
}

DishRating DishRating::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("DishRating"));
  DishRating rating;
  rating.id = in.text("id");
  (void)in.optionalText("menu_item_id");
  readDishRatingFields(in, rating);
  return rating;
}

KitchenDishRatings KitchenDishRatings::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("KitchenDishRatings"));
  KitchenDishRatings page;
  page.from = in.text("from");
  page.to = in.text("to");
  page.totalRatings = in.truncatedInteger("total_ratings");
  page.average = in.real("average");
  page.stats = in.list("items", &DishRatingStat::fromJson);
  page.feed = in.list("feed", &DishRating::fromJson);
  // Optional as well, so a page can come without a position to continue from.
  page.nextBefore = in.optionalText("next_before");
  return page;
}

}  // namespace corvel
