#pragma once
// The client of the store's menu: categories, dishes, option groups with their options, and the
// recipes of dishes and options. One call per request on the app's ApiClient; it keeps no state.
// A fetch reads the list under its key of a reply object (missing or null: the empty list); a
// reply of another shape fails with a JsonFormatError and no partial list is returned. A write
// ignores the reply's body. A failed request reaches the caller as the client's error. Ids go
// into paths as one percent-encoded segment each.

#include "app/core/net/api_client.h"
#include "app/features/menu/dish.h"
#include "app/features/menu/menu_category.h"
#include "app/features/menu/option_group.h"
#include "app/features/inventory/stock_quantity.h"
#include "app/features/menu/recipe_line.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class MenuRepository {
 public:
  explicit MenuRepository(ApiClient client) : client_(std::move(client)) {}

  // GET "/stores/{storeId}/menu/categories"; the reply is {"categories": [...]}.
  [[nodiscard]] QCoro::Task<QList<MenuCategory>> fetchMenuCategories(QString storeId) const;
  // POST "/stores/{storeId}/menu/categories" with "name", "sort_order".
  [[nodiscard]] QCoro::Task<> createMenuCategory(QString storeId, QString name, qint64 sortOrder) const;
  // PATCH "/menu/categories/{id}" with "name", "sort_order".
  [[nodiscard]] QCoro::Task<> updateMenuCategory(QString id, QString name, qint64 sortOrder) const;
  // PATCH "/menu/categories/{id}/status" with "status".
  [[nodiscard]] QCoro::Task<> setMenuCategoryStatus(QString id, QString status) const;

  // GET "/stores/{storeId}/menu/items"; the reply is {"items": [...]}.
  [[nodiscard]] QCoro::Task<QList<Dish>> fetchDishes(QString storeId) const;
  // POST "/stores/{storeId}/menu/items" with "category_id", "name", "description", "image_url",
  // "price".
  [[nodiscard]] QCoro::Task<> createDish(QString storeId, QString categoryId, QString name, QString description,
                                         QString imageUrl, qint64 price) const;
  // PATCH "/menu/items/{id}" with "name", "description", "image_url", "price", and "category_id"
  // only when categoryId is not empty.
  [[nodiscard]] QCoro::Task<> updateDish(QString id, QString categoryId, QString name, QString description,
                                         QString imageUrl, qint64 price) const;
  // PATCH "/menu/items/{id}/status" with "status".
  [[nodiscard]] QCoro::Task<> setDishStatus(QString id, QString status) const;

  // GET "/stores/{storeId}/option-groups"; the reply is {"option_groups": [...]}.
  [[nodiscard]] QCoro::Task<QList<OptionGroup>> fetchOptionGroups(QString storeId) const;
  // POST "/stores/{storeId}/option-groups" with "name", "required", "min_select", "max_select",
  // "sort_order" (always 0).
  [[nodiscard]] QCoro::Task<> createOptionGroup(QString storeId, QString name, bool required, qint64 minSelect,
                                                qint64 maxSelect) const;
  // PATCH "/menu/option-groups/{id}" with "name", "required", "min_select", "max_select".
  [[nodiscard]] QCoro::Task<> updateOptionGroup(QString id, QString name, bool required, qint64 minSelect,
                                                qint64 maxSelect) const;
  // PATCH "/menu/option-groups/{id}/status" with "status".
  [[nodiscard]] QCoro::Task<> setOptionGroupStatus(QString id, QString status) const;
  // POST "/menu/option-groups/{groupId}/options" with "name", "price_delta".
  [[nodiscard]] QCoro::Task<> createMenuOption(QString groupId, QString name, qint64 priceDelta) const;
  // PATCH "/menu/options/{id}" with "name", "price_delta".
  [[nodiscard]] QCoro::Task<> updateMenuOption(QString id, QString name, qint64 priceDelta) const;
  // PATCH "/menu/options/{id}/status" with "status".
  [[nodiscard]] QCoro::Task<> setMenuOptionStatus(QString id, QString status) const;

  // GET "/menu/items/{dishId}/options"; the reply is {"option_groups": [...]}, the groups attached
  // to the dish with their options.
  [[nodiscard]] QCoro::Task<QList<OptionGroup>> fetchDishOptionGroups(QString dishId) const;
  // POST "/menu/items/{dishId}/option-groups/{groupId}", no body.
  [[nodiscard]] QCoro::Task<> attachOptionGroup(QString dishId, QString groupId) const;
  // DELETE "/menu/items/{dishId}/option-groups/{groupId}".
  [[nodiscard]] QCoro::Task<> detachOptionGroup(QString dishId, QString groupId) const;

  // GET "/menu/items/{dishId}/recipes"; the reply is {"recipes": [...]}.
  [[nodiscard]] QCoro::Task<QList<DishRecipeLine>> fetchDishRecipe(QString dishId) const;
  // POST "/menu/items/{dishId}/recipes" with "inventory_item_id", "quantity_required" (a whole
  // quantity as a JSON integer, any other as a decimal number).
  [[nodiscard]] QCoro::Task<> saveDishRecipeLine(QString dishId, QString inventoryItemId,
                                                 StockQuantity quantityRequired) const;
  // DELETE "/menu/items/{dishId}/recipes/{lineId}".
  [[nodiscard]] QCoro::Task<> deleteDishRecipeLine(QString dishId, QString lineId) const;

  // GET "/menu/options/{optionId}/recipes"; the reply is {"recipes": [...]}.
  [[nodiscard]] QCoro::Task<QList<OptionRecipeLine>> fetchOptionRecipe(QString optionId) const;
  // POST "/menu/options/{optionId}/recipes" with "inventory_item_id" (left out for "PERCENT"),
  // "quantity_required" (of its kind, as for a dish line), "consume_mode".
  [[nodiscard]] QCoro::Task<> saveOptionRecipeLine(QString optionId, QString consumeMode, QString inventoryItemId,
                                                   StockQuantity quantityRequired) const;
  // DELETE "/menu/options/{optionId}/recipes/{lineId}".
  [[nodiscard]] QCoro::Task<> deleteOptionRecipeLine(QString optionId, QString lineId) const;

 private:
  ApiClient client_;
};

// The lists of the fetch replies: the body must be an object; a missing or null key gives the
// empty list.
QList<MenuCategory> parseMenuCategoriesReply(const nlohmann::json& body);
QList<Dish> parseDishesReply(const nlohmann::json& body);
QList<OptionGroup> parseOptionGroupsReply(const nlohmann::json& body);
QList<DishRecipeLine> parseDishRecipeReply(const nlohmann::json& body);
QList<OptionRecipeLine> parseOptionRecipeReply(const nlohmann::json& body);

}  // namespace corvel
