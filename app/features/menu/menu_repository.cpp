/*
 * Turns menu operations into HTTP requests and the JSON replies into typed lists. Each coroutine
 * builds a path, adds a body where one is needed and awaits the client. Fetches hand the reply's
 * body to a parse function, while writes drop the reply, so a caller has to fetch again to see the
 * result. Listing and creating categories, dishes and option groups goes through the store's path;
 * an existing entry is addressed by its own id. Nothing fetched is kept between calls, and an
 * exception from the client or the parsing reaches whoever awaits the task.
 */
#include "app/features/menu/menu_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/json_reader.h"
#include "app/core/net/path_segment.h"

namespace corvel {

using nlohmann::json;
using platform::http::HttpResponse;

namespace {

// The bodies are built outside the coroutines: GCC 12 cannot initialise a JSON object in a
// coroutine frame.
std::string menuText(const QString& text) { return text.toStdString(); }

// Shared by the status writes of categories, dishes, groups and options, which differ only in
// their path.
json menuStatusBody(const QString& status) { return json{{"status", menuText(status)}}; }

// Serves creating and updating alike, so an edit always sends name and order together. Reordering
// therefore has to pass the unchanged name along with the new position.
json categoryBody(const QString& name, qint64 sortOrder) {
  return json{{"name", menuText(name)}, {"sort_order", sortOrder}};
}

// Holds what creating and updating a dish have in common. The category is left to the two
// functions below, because they treat an empty id differently. The price goes out as a JSON
// integer, so 45000 is sent as 45000 and not as text.
json dishBody(const QString& name, const QString& description, const QString& imageUrl, qint64 price) {
  return json{{"name", menuText(name)},
              {"description", menuText(description)},
              {"image_url", menuText(imageUrl)},
              {"price", price}};
}

json createDishBody(const QString& categoryId, const QString& name, const QString& description, const QString& imageUrl,
                    qint64 price) {
  json body = dishBody(name, description, imageUrl, price);
  // Sent on every creation, even when the id is empty.
  body["category_id"] = menuText(categoryId);
  return body;
}

json updateDishBody(const QString& categoryId, const QString& name, const QString& description, const QString& imageUrl,
                    qint64 price) {
  json body = dishBody(name, description, imageUrl, price);
  // An empty id is left out, so the request says nothing about the category instead of naming an
  // empty one.
  if (!categoryId.isEmpty()) body["category_id"] = menuText(categoryId);
  return body;
}

json groupBody(const QString& name, bool required, qint64 minSelect, qint64 maxSelect) {
  return json{{"name", menuText(name)}, {"required", required}, {"min_select", minSelect}, {"max_select", maxSelect}};
}

json createGroupBody(const QString& name, bool required, qint64 minSelect, qint64 maxSelect) {
  json body = groupBody(name, required, minSelect, maxSelect);
  // Sent on creation only. It stays out of groupBody because an edit uses that body too and would
  // otherwise send order 0 each time.
  body["sort_order"] = 0;
  return body;
}

json optionBody(const QString& name, qint64 priceDelta) {
  return json{{"name", menuText(name)}, {"price_delta", priceDelta}};
}

// StockQuantity supplies its own JSON form, so how a quantity is written is decided there and not
// in these bodies.
json dishRecipeBody(const QString& inventoryItemId, const StockQuantity& quantityRequired) {
  return json{{"inventory_item_id", menuText(inventoryItemId)}, {"quantity_required", quantityRequired.toJson()}};
}

json optionRecipeBody(const QString& consumeMode, const QString& inventoryItemId,
                      const StockQuantity& quantityRequired) {
  json body{{"quantity_required", quantityRequired.toJson()}, {"consume_mode", menuText(consumeMode)}};
  // A PERCENT line names no inventory item, and an id passed with it is ignored. For other modes
  // the key is sent even when the id is empty. The comparison is case-sensitive, so "percent"
  // counts as another mode.
  if (consumeMode != QLatin1String("PERCENT")) body["inventory_item_id"] = menuText(inventoryItemId);
  return body;
}

// In these path helpers only the id goes through pathSegment; fixed tails are appended to the
// result. Category 7 gives /menu/categories/7, and with menuStatusTail /menu/categories/7/status.
QString categoryPath(const QString& id) { return QStringLiteral("/menu/categories/") + pathSegment(id); }
QString dishPath(const QString& id) { return QStringLiteral("/menu/items/") + pathSegment(id); }
QString groupPath(const QString& id) { return QStringLiteral("/menu/option-groups/") + pathSegment(id); }
QString optionPath(const QString& id) { return QStringLiteral("/menu/options/") + pathSegment(id); }
QString menuStatusTail() { return QStringLiteral("/status"); }

}  // namespace

// Takes the JSON body rather than the whole response, so this and the parsers below work without a
// request.
QList<MenuCategory> parseMenuCategoriesReply(const json& body) {
  return JsonReader(body, QStringLiteral("menu categories reply")).list("categories", &MenuCategory::fromJson);
}

// Dishes arrive under "items", the same word their path uses.
QList<Dish> parseDishesReply(const json& body) {
  return JsonReader(body, QStringLiteral("dishes reply")).list("items", &Dish::fromJson);
}

// Reads both a store's groups and the groups of one dish, so a change to the key or the type
// affects both fetches.
QList<OptionGroup> parseOptionGroupsReply(const json& body) {
  return JsonReader(body, QStringLiteral("option groups reply")).list("option_groups", &OptionGroup::fromJson);
}

QList<DishRecipeLine> parseDishRecipeReply(const json& body) {
  return JsonReader(body, QStringLiteral("dish recipe reply")).list("recipes", &DishRecipeLine::fromJson);
}

// Uses the same "recipes" key as a dish's recipe, but the entries become a different line type, so
// the two parsers are not interchangeable.
QList<OptionRecipeLine> parseOptionRecipeReply(const json& body) {
  return JsonReader(body, QStringLiteral("option recipe reply")).list("recipes", &OptionRecipeLine::fromJson);
}

// Strings are taken by value here and in the methods below: the coroutine frame then owns its
// copies, while a reference could dangle once the caller moves on during the wait.
QCoro::Task<QList<MenuCategory>> MenuRepository::fetchMenuCategories(QString storeId) const {
  const HttpResponse reply = co_await client_.get(storePath(storeId, QStringLiteral("/menu/categories")));
  co_return parseMenuCategoriesReply(reply.body);
}

QCoro::Task<> MenuRepository::createMenuCategory(QString storeId, QString name, qint64 sortOrder) const {
  (void)co_await client_.post(storePath(storeId, QStringLiteral("/menu/categories")), categoryBody(name, sortOrder));
}

// The category's id is enough for the path, so no store id is asked for; the same holds for the
// other updates and status writes.
QCoro::Task<> MenuRepository::updateMenuCategory(QString id, QString name, qint64 sortOrder) const {
  (void)co_await client_.patch(categoryPath(id), categoryBody(name, sortOrder));
}

QCoro::Task<> MenuRepository::setMenuCategoryStatus(QString id, QString status) const {
  (void)co_await client_.patch(categoryPath(id) + menuStatusTail(), menuStatusBody(status));
}

QCoro::Task<QList<Dish>> MenuRepository::fetchDishes(QString storeId) const {
  const HttpResponse reply = co_await client_.get(storePath(storeId, QStringLiteral("/menu/items")));
  co_return parseDishesReply(reply.body);
}

QCoro::Task<> MenuRepository::createDish(QString storeId, QString categoryId, QString name, QString description,
                                         QString imageUrl, qint64 price) const {
  (void)co_await client_.post(storePath(storeId, QStringLiteral("/menu/items")),
                              createDishBody(categoryId, name, description, imageUrl, price));
}

QCoro::Task<> MenuRepository::updateDish(QString id, QString categoryId, QString name, QString description,
                                         QString imageUrl, qint64 price) const {
  (void)co_await client_.patch(dishPath(id), updateDishBody(categoryId, name, description, imageUrl, price));
}

QCoro::Task<> MenuRepository::setDishStatus(QString id, QString status) const {
  (void)co_await client_.patch(dishPath(id) + menuStatusTail(), menuStatusBody(status));
}

// The tail given to storePath has no /menu in it, unlike the path of a single group from
// groupPath, so one cannot be derived from the other.
QCoro::Task<QList<OptionGroup>> MenuRepository::fetchOptionGroups(QString storeId) const {
  const HttpResponse reply = co_await client_.get(storePath(storeId, QStringLiteral("/option-groups")));
  co_return parseOptionGroupsReply(reply.body);
}

QCoro::Task<> MenuRepository::createOptionGroup(QString storeId, QString name, bool required, qint64 minSelect,
                                                qint64 maxSelect) const {
  (void)co_await client_.post(storePath(storeId, QStringLiteral("/option-groups")),
                              createGroupBody(name, required, minSelect, maxSelect));
}

QCoro::Task<> MenuRepository::updateOptionGroup(QString id, QString name, bool required, qint64 minSelect,
                                                qint64 maxSelect) const {
  (void)co_await client_.patch(groupPath(id), groupBody(name, required, minSelect, maxSelect));
}

QCoro::Task<> MenuRepository::setOptionGroupStatus(QString id, QString status) const {
  (void)co_await client_.patch(groupPath(id) + menuStatusTail(), menuStatusBody(status));
}

// Creation goes below the group's path, while later edits and status changes use the option's own
// path and need no group id.
QCoro::Task<> MenuRepository::createMenuOption(QString groupId, QString name, qint64 priceDelta) const {
  (void)co_await client_.post(groupPath(groupId) + QStringLiteral("/options"), optionBody(name, priceDelta));
}

QCoro::Task<> MenuRepository::updateMenuOption(QString id, QString name, qint64 priceDelta) const {
  (void)co_await client_.patch(optionPath(id), optionBody(name, priceDelta));
}

QCoro::Task<> MenuRepository::setMenuOptionStatus(QString id, QString status) const {
  (void)co_await client_.patch(optionPath(id) + menuStatusTail(), menuStatusBody(status));
}

// A dish's groups are read from /options, although attaching and detaching go through
// /option-groups. The reply has the same shape as the store's list and shares its parser.
QCoro::Task<QList<OptionGroup>> MenuRepository::fetchDishOptionGroups(QString dishId) const {
  const HttpResponse reply = co_await client_.get(dishPath(dishId) + QStringLiteral("/options"));
  co_return parseOptionGroupsReply(reply.body);
}

// Sent without a body, since both ids are in the path: dish 5 and group 9 give
// /menu/items/5/option-groups/9. Detaching uses the same path with a delete.
QCoro::Task<> MenuRepository::attachOptionGroup(QString dishId, QString groupId) const {
  (void)co_await client_.post(dishPath(dishId) + QStringLiteral("/option-groups/") + pathSegment(groupId));
}

QCoro::Task<> MenuRepository::detachOptionGroup(QString dishId, QString groupId) const {
  (void)co_await client_.del(dishPath(dishId) + QStringLiteral("/option-groups/") + pathSegment(groupId));
}

QCoro::Task<QList<DishRecipeLine>> MenuRepository::fetchDishRecipe(QString dishId) const {
  const HttpResponse reply = co_await client_.get(dishPath(dishId) + QStringLiteral("/recipes"));
  co_return parseDishRecipeReply(reply.body);
}

// The body names the inventory item and carries no line id; a line id is needed only for the
// deletion below.
QCoro::Task<> MenuRepository::saveDishRecipeLine(QString dishId, QString inventoryItemId,
                                                 StockQuantity quantityRequired) const {
  (void)co_await client_.post(dishPath(dishId) + QStringLiteral("/recipes"),
                              dishRecipeBody(inventoryItemId, quantityRequired));
}

QCoro::Task<> MenuRepository::deleteDishRecipeLine(QString dishId, QString lineId) const {
  (void)co_await client_.del(dishPath(dishId) + QStringLiteral("/recipes/") + pathSegment(lineId));
}

QCoro::Task<QList<OptionRecipeLine>> MenuRepository::fetchOptionRecipe(QString optionId) const {
  const HttpResponse reply = co_await client_.get(optionPath(optionId) + QStringLiteral("/recipes"));
  co_return parseOptionRecipeReply(reply.body);
}

// For PERCENT the inventory id may be empty, as optionRecipeBody leaves it out of the request.
QCoro::Task<> MenuRepository::saveOptionRecipeLine(QString optionId, QString consumeMode, QString inventoryItemId,
                                                   StockQuantity quantityRequired) const {
  (void)co_await client_.post(optionPath(optionId) + QStringLiteral("/recipes"),
                              optionRecipeBody(consumeMode, inventoryItemId, quantityRequired));
}

QCoro::Task<> MenuRepository::deleteOptionRecipeLine(QString optionId, QString lineId) const {
  (void)co_await client_.del(optionPath(optionId) + QStringLiteral("/recipes/") + pathSegment(lineId));
}

}  // namespace corvel
