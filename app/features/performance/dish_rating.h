#pragma once
// Guests' ratings of dishes: the ones of dishes the signed-in staff member cooked, and the
// kitchen's page of the store's ratings over a period with a line per dish.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct MyDishRating {
  QString itemName;
  qint64 score = 0;
  QStringList tags;  // dish tag codes; every element must be a text
  QString comment;
  std::optional<QDateTime> createdAt;  // local time

  static MyDishRating fromJson(const nlohmann::json& json);
  friend bool operator==(const MyDishRating&, const MyDishRating&) = default;
};

struct MyDishRatings {
  QList<MyDishRating> ratings;  // elements that are not objects are left out
  qint64 total = 0;
  double average = 0;

  static MyDishRatings fromJson(const nlohmann::json& json);
  bool isEmpty() const { return total == 0 && ratings.isEmpty(); }
  friend bool operator==(const MyDishRatings&, const MyDishRatings&) = default;
};

struct TagCount {
  QString tag;
  qint64 count = 0;

  static TagCount fromJson(const nlohmann::json& json);
  friend bool operator==(const TagCount&, const TagCount&) = default;
};

// One dish over the period.
struct DishRatingStat {
  std::optional<QString> menuItemId;
  QString itemName;
  qint64 count = 0;
  double average = 0;
  QList<TagCount> topTags;
  double lowShare = 0;  // 0 to 1: the share of one- and two-star ratings

  // "distribution" must be a list of numbers or nulls when present, though it is not kept.
  static DishRatingStat fromJson(const nlohmann::json& json);
  friend bool operator==(const DishRatingStat&, const DishRatingStat&) = default;
};

// One guest's rating of a dish.
struct DishRating {
  QString id;
  QString itemName;
  qint64 score = 0;
  QStringList tags;
  QString comment;
  std::optional<QDateTime> createdAt;  // local time

  // "menu_item_id" must be a text when present, though it is not kept.
  static DishRating fromJson(const nlohmann::json& json);
  friend bool operator==(const DishRating&, const DishRating&) = default;
};

// One page of the store's dish ratings, the newest first.
struct KitchenDishRatings {
  QString from;  // as the server sends them
  QString to;
  qint64 totalRatings = 0;
  double average = 0;
  QList<DishRatingStat> stats;
  QList<DishRating> feed;
  std::optional<QString> nextBefore;  // the cursor of the next older page

  // A wrong kind anywhere fails the whole page with JsonFormatError.
  static KitchenDishRatings fromJson(const nlohmann::json& json);
  bool isEmptyPage() const { return totalRatings == 0 && stats.isEmpty() && feed.isEmpty(); }
  friend bool operator==(const KitchenDishRatings&, const KitchenDishRatings&) = default;
};

}  // namespace corvel
