/*
 * Turns each stock operation into one HTTP request. Private helpers build the item paths and the
 * JSON bodies, the ApiClient sends them, and only the fetch reads its reply, through
 * parseInventoryItemsReply(). Listing and creating go through the store's path; editing, deleting
 * and adjusting need only the item's id. Failures are not caught here, so they reach whoever
 * awaits the task.
 */
#include "app/features/inventory/inventory_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/json_reader.h"
#include "app/core/net/path_segment.h"

namespace corvel {
namespace {

// The bodies are built outside the coroutines: GCC 12 cannot initialise a JSON object in a
// coroutine frame.
std::string stockText(const QString& text) { return text.toStdString(); }

QString stockItemPath(const QString& id) { return QStringLiteral("/inventory/items/") + pathSegment(id); }

nlohmann::json newStockItemBody(const QString& name, const QString& unit, const StockQuantity& currentQuantity,
                                const StockQuantity& minQuantity) {
  // Each inner pair starts with a string, which is what makes nlohmann::json build an object here
  // and not an array.
  return nlohmann::json{{"name", stockText(name)},
                        {"unit", stockText(unit)},
                        {"current_quantity", currentQuantity.toJson()},
                        {"min_quantity", minQuantity.toJson()}};
}

// Carries no current quantity, since stock changes are sent with stockAdjustBody().
nlohmann::json stockItemEditBody(const QString& name, const QString& unit, const StockQuantity& minQuantity) {
  return nlohmann::json{{"name", stockText(name)}, {"unit", stockText(unit)}, {"min_quantity", minQuantity.toJson()}};
}

nlohmann::json stockAdjustBody(const QString& type, const StockQuantity& quantity, const QString& note,
                               const QString& clientRequestId) {
  nlohmann::json body{{"type", stockText(type)}, {"quantity", quantity.toJson()}, {"note", stockText(note)}};
  // An empty id leaves the key out, so the body has three keys then and four otherwise.
  if (!clientRequestId.isEmpty()) body["client_request_id"] = stockText(clientRequestId);
  return body;
}

}  // namespace

QList<InventoryItem> parseInventoryItemsReply(const nlohmann::json& body) {
  return JsonReader(body, QStringLiteral("inventory reply")).list("items", &InventoryItem::fromJson);
}

QCoro::Task<QList<InventoryItem>> HttpInventoryRepository::fetchInventoryItems(QString storeId) {
  const platform::http::HttpResponse reply =
      co_await client_.get(storePath(storeId, QStringLiteral("/inventory/items")));
  // Parsed inside the coroutine, so a malformed reply fails the awaited task just as a failed
  // request does.
  co_return parseInventoryItemsReply(reply.body);
}

// By-value parameters live in the coroutine frame, so they stay valid while the request is
// suspended.
QCoro::Task<> HttpInventoryRepository::createInventoryItem(QString storeId, QString name, QString unit,
                                                          StockQuantity currentQuantity, StockQuantity minQuantity) {
  (void)co_await client_.post(storePath(storeId, QStringLiteral("/inventory/items")),
                              newStockItemBody(name, unit, currentQuantity, minQuantity));
}

QCoro::Task<> HttpInventoryRepository::updateInventoryItem(QString id, QString name, QString unit,
                                                          StockQuantity minQuantity) {
  (void)co_await client_.patch(stockItemPath(id), stockItemEditBody(name, unit, minQuantity));
}

QCoro::Task<> HttpInventoryRepository::deleteInventoryItem(QString id) {
  (void)co_await client_.del(stockItemPath(id));
}

// For the item id 7 the request goes to "/inventory/items/7/adjust".
QCoro::Task<> HttpInventoryRepository::adjustInventoryItem(QString id, QString type, StockQuantity quantity,
                                                          QString note, QString clientRequestId) {
  (void)co_await client_.post(stockItemPath(id) + QStringLiteral("/adjust"),
                              stockAdjustBody(type, quantity, note, clientRequestId));
}

}  // namespace corvel
