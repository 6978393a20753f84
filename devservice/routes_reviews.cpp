#include "devservice/routes.h"

#include <QDateTime>
#include <QUrl>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace corvel::devservice {
namespace {

QString ratingsQueryValue(const Request& request, const char* key) {
  return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

int ratingsLimitOf(const Request& request, int fallback) {
  bool ok = false;
  const int limit = ratingsQueryValue(request, "limit").toInt(&ok);
  return ok && limit > 0 ? limit : fallback;
}

QDateTime ratingsTimeOf(const nlohmann::json& entry) {
  return QDateTime::fromString(QString::fromStdString(entry.value("created_at", "")), Qt::ISODateWithMs);
}

// The entries newest first.
std::vector<nlohmann::json> ratingsNewestFirst(const nlohmann::json& entries) {
  std::vector<nlohmann::json> sorted(entries.begin(), entries.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    return ratingsTimeOf(a) > ratingsTimeOf(b);
  });
  return sorted;
}

// {"ratings": the newest `limit`, "total": all of them, "average"}.
nlohmann::json ratingsRatingsSummary(const nlohmann::json& entries, int limit) {
  const std::vector<nlohmann::json> sorted = ratingsNewestFirst(entries);
  nlohmann::json ratings = nlohmann::json::array();
  double sum = 0;
  for (const nlohmann::json& entry : sorted) {
    sum += entry.value("score", 0.0);
    if (static_cast<int>(ratings.size()) < limit) ratings.push_back(entry);
  }
  const double average = sorted.empty() ? 0.0 : sum / static_cast<double>(sorted.size());
  return {{"ratings", ratings}, {"total", sorted.size()}, {"average", average}};
}

// One line per dish of the period: count, average, share of one and two stars, the three most
// given tags and the count per star.
nlohmann::json ratingsDishStats(const std::vector<nlohmann::json>& ratings) {
  std::vector<std::string> order;
  std::map<std::string, std::vector<const nlohmann::json*>> byDish;
  for (const nlohmann::json& rating : ratings) {
    const std::string id = rating.value("menu_item_id", "");
    if (!byDish.contains(id)) order.push_back(id);
    byDish[id].push_back(&rating);
  }
  nlohmann::json items = nlohmann::json::array();
  for (const std::string& id : order) {
    const auto& dish = byDish[id];
    double sum = 0;
    int low = 0;
    std::vector<int> distribution(5, 0);
    std::map<std::string, int> tags;
    for (const nlohmann::json* rating : dish) {
      const int score = rating->value("score", 0);
      sum += score;
      if (score <= 2) ++low;
      if (score >= 1 && score <= 5) ++distribution[static_cast<std::size_t>(score - 1)];
      for (const nlohmann::json& tag : rating->value("tags", nlohmann::json::array())) {
        if (tag.is_string()) ++tags[tag.get<std::string>()];
      }
    }
    std::vector<std::pair<std::string, int>> ranked(tags.begin(), tags.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    nlohmann::json topTags = nlohmann::json::array();
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i) {
      topTags.push_back({{"tag", ranked[i].first}, {"count", ranked[i].second}});
    }
    const double count = static_cast<double>(dish.size());
    items.push_back({{"menu_item_id", id},
                     {"item_name", dish.front()->value("item_name", "")},
                     {"count", dish.size()},
                     {"average", sum / count},
                     {"low_share", low / count},
                     {"top_tags", topTags},
                     {"distribution", distribution}});
  }
  // The dishes with the most bad ratings first.
  std::stable_sort(items.begin(), items.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    return a.value("low_share", 0.0) > b.value("low_share", 0.0);
  });
  return items;
}

QString ratingsDayOf(const nlohmann::json& rating) {
  return ratingsTimeOf(rating).toLocalTime().date().toString(Qt::ISODate);
}

// The store's page: the period (from and to, the days rated when not given), its totals and
// dishes, and the newest `limit` ratings older than "before", with "next_before" when older ones
// remain.
nlohmann::json ratingsKitchenPage(const nlohmann::json& section, const Request& request, const QString& storeId) {
  const QString dish = ratingsQueryValue(request, "menu_item_id");
  QString from = ratingsQueryValue(request, "from");
  QString to = ratingsQueryValue(request, "to");
  const QString before = ratingsQueryValue(request, "before");
  const int limit = ratingsLimitOf(request, 50);
  std::vector<nlohmann::json> period;
  for (const nlohmann::json& rating : ratingsNewestFirst(entriesWhere(section, "store_id", storeId))) {
    if (!dish.isEmpty() && rating.value("menu_item_id", "") != dish.toStdString()) continue;
    if (!dayInRange(rating.value("created_at", nlohmann::json()), from, to)) continue;
    period.push_back(rating);
  }
  if (from.isEmpty() && !period.empty()) from = ratingsDayOf(period.back());
  if (to.isEmpty() && !period.empty()) to = ratingsDayOf(period.front());
  double sum = 0;
  for (const nlohmann::json& rating : period) sum += rating.value("score", 0.0);
  const QDateTime cursor = QDateTime::fromString(before, Qt::ISODateWithMs);
  nlohmann::json feed = nlohmann::json::array();
  bool more = false;
  for (const nlohmann::json& rating : period) {
    if (cursor.isValid() && ratingsTimeOf(rating) >= cursor) continue;
    if (static_cast<int>(feed.size()) == limit) {
      more = true;
      break;
    }
    nlohmann::json shown = rating;
    shown.erase("store_id");
    shown.erase("cook_staff_id");
    feed.push_back(shown);
  }
  nlohmann::json page{
      {"from", from.toStdString()},        {"to", to.toStdString()},
      {"total_ratings", period.size()},    {"average", period.empty() ? 0.0 : sum / static_cast<double>(period.size())},
      {"items", ratingsDishStats(period)}, {"feed", feed}};
  if (more) page["next_before"] = feed.back().value("created_at", "");
  return page;
}

}  // namespace

// The seed's "reviews": reviews published about a staff member, each with its "staff_id", the
// latest first. "customer_ratings": ratings of the orders a staff member worked on, each with its
// "staff_id". "dish_ratings": guests' ratings of the store's dishes, each with its "store_id" and
// the "cook_staff_id" of who cooked it.
void addReviewsRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/me/reviews"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  return Reply::json(entriesWhere(seedOf(service).value("reviews", nlohmann::json()), "staff_id",
                                                  QString::fromStdString(staff.value("id", ""))));
                }));

  service.route("GET", QStringLiteral("/me/customer-ratings"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const nlohmann::json mine =
                      entriesWhere(seedOf(service).value("customer_ratings", nlohmann::json()), "staff_id",
                                   QString::fromStdString(staff.value("id", "")));
                  return Reply::json(ratingsRatingsSummary(mine, ratingsLimitOf(request, 50)));
                }));

  // The seed's "performance_results": the published scorecards of a staff member, each with its
  // "staff_id", the latest first; answered as {"results": [...]}.
  service.route("GET", QStringLiteral("/me/performance"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  return Reply::json(
                      {{"results", entriesWhere(seedOf(service).value("performance_results", nlohmann::json()),
                                                "staff_id", QString::fromStdString(staff.value("id", "")))}});
                }));

  // "limit": at most that many of the newest.
  service.route("GET", QStringLiteral("/me/dish-ratings"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const nlohmann::json mine =
                      entriesWhere(seedOf(service).value("dish_ratings", nlohmann::json()), "cook_staff_id",
                                   QString::fromStdString(staff.value("id", "")));
                  return Reply::json(ratingsRatingsSummary(mine, ratingsLimitOf(request, 20)));
                }));

  // "limit", and "menu_item_id", "from", "to" (days) and "before" (a time: only older ratings)
  // each optional; paged by "next_before".
  service.route("GET", QStringLiteral("/stores/:storeId/kitchen/dish-ratings"),
                storeRoute(service, [&service](const Request& request, const nlohmann::json&, const QString& storeId) {
                  return Reply::json(ratingsKitchenPage(seedOf(service).value("dish_ratings", nlohmann::json()),
                                                        request, storeId));
                }));
}

}  // namespace corvel::devservice
