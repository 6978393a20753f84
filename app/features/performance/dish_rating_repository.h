#pragma once
// The client of guests' dish ratings: the signed-in staff member's own and the store's pages for
// the kitchen. DishRatingRepository is the interface its users hold; HttpDishRatingRepository
// sends each call as one request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/performance/dish_rating.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

inline constexpr int myDishRatingsLimit = 20;
inline constexpr int kitchenDishRatingsLimit = 50;

class DishRatingRepository {
 public:
  virtual ~DishRatingRepository() = default;

  // GET "/me/dish-ratings" with the query "limit" 20; the reply is {"ratings", "total", "average"}.
  [[nodiscard]] virtual QCoro::Task<MyDishRatings> fetchMyDishRatings() = 0;
  // GET "/stores/{storeId}/kitchen/dish-ratings" with the query "limit" 50 and "menu_item_id",
  // "from", "to" and "before" each only when given and not empty; the reply is one page.
  [[nodiscard]] virtual QCoro::Task<KitchenDishRatings> fetchKitchenDishRatings(QString storeId,
                                                                                std::optional<QString> menuItemId,
                                                                                std::optional<QString> from,
                                                                                std::optional<QString> to,
                                                                                std::optional<QString> before) = 0;
};

class HttpDishRatingRepository final : public DishRatingRepository {
 public:
  explicit HttpDishRatingRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<MyDishRatings> fetchMyDishRatings() override;
  [[nodiscard]] QCoro::Task<KitchenDishRatings> fetchKitchenDishRatings(QString storeId,
                                                                        std::optional<QString> menuItemId,
                                                                        std::optional<QString> from,
                                                                        std::optional<QString> to,
                                                                        std::optional<QString> before) override;

 private:
  ApiClient client_;
};

// The replies: an object is read strictly; any other body is the empty value (the empty page).
MyDishRatings parseMyDishRatingsReply(const nlohmann::json& body);
KitchenDishRatings parseKitchenDishRatingsReply(const nlohmann::json& body);

}  // namespace corvel
