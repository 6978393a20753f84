/*
 * Turns each fetch into a query, one awaited GET and a parse of the reply's body. The parse
 * functions need no client and can be called on any JSON value. Nothing here catches exceptions,
 * so one thrown by the request or by strict reading reaches whoever awaits the task.
 */
#include "app/features/performance/dish_rating_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/lenient_json_reader.h"

namespace corvel {
namespace {

void queryAddWhenGiven(platform::http::QueryItems& query, const char* key, const std::optional<QString>& value) {
  // An empty text counts as not given, so a cleared filter adds no bare "from=" to the query.
  if (value && !value->isEmpty()) query.push_back({QString::fromLatin1(key), *value});
}

}  // namespace

MyDishRatings parseMyDishRatingsReply(const nlohmann::json& body) {
  return readObjectOr(body, &MyDishRatings::fromJson);
}

KitchenDishRatings parseKitchenDishRatingsReply(const nlohmann::json& body) {
  return readObjectOr(body, &KitchenDishRatings::fromJson);
}

QCoro::Task<MyDishRatings> HttpDishRatingRepository::fetchMyDishRatings() {
  platform::http::QueryItems query{{QStringLiteral("limit"), QString::number(myDishRatingsLimit)}};
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/dish-ratings"), std::move(query));
  co_return parseMyDishRatingsReply(reply.body);
}

// The parameters are taken by value because a coroutine keeps such copies in its frame, while a
// reference could dangle once the caller moves on.
QCoro::Task<KitchenDishRatings> HttpDishRatingRepository::fetchKitchenDishRatings(QString storeId,
                                                                                  std::optional<QString> menuItemId,
                                                                                  std::optional<QString> from,
                                                                                  std::optional<QString> to,
                                                                                  std::optional<QString> before) {
  platform::http::QueryItems query{{QStringLiteral("limit"), QString::number(kitchenDishRatingsLimit)}};
  queryAddWhenGiven(query, "menu_item_id", menuItemId);
  queryAddWhenGiven(query, "from", from);
  queryAddWhenGiven(query, "to", to);
  // Passing the nextBefore of one page here asks for the next older page; without it the newest
  // page comes back.
  queryAddWhenGiven(query, "before", before);
  const platform::http::HttpResponse reply =
      co_await client_.get(storePath(storeId, QStringLiteral("/kitchen/dish-ratings")), std::move(query));
  co_return parseKitchenDishRatingsReply(reply.body);
}

}  // namespace corvel
