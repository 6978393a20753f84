/*
 * Serves a store's stock list and lets staff create, edit, delete and adjust its items, all kept
 * as JSON in the service's state. Handlers that take an item id look it up within the staff
 * member's store, then check the body before changing anything. Edits are made on a copy that
 * replaces the stored item once every field has passed. The quantity of an existing item changes
 * through the adjust route, which also logs the movement; deleting first searches the recipe
 * sections that the menu routes fill.
 */
#include "devservice/routes.h"

#include <QUuid>

namespace corvel::devservice {
namespace {

using nlohmann::json;

// Gives a reference into the live state. A missing key or a value that is no array becomes an
// empty array, so callers can loop or push_back at once.
json& stockSection(DevService& service, const char* key) {
  json& value = service.state().data()[key];
  if (!value.is_array()) value = json::array();
  return value;
}

// The stock item with that id in the staff member's store.
json* storeStockItem(DevService& service, const QString& id, const json& staff) {
  // An item of another store gives nullptr just like an unknown id, and the handlers answer 404
  // for both. The pointer leads into the stored array, so it is void once an item is added to or
  // erased from that section.
  const std::string wanted = id.toStdString();
  const std::string store(textIn(staff, "store_id"));
  for (json& entry : stockSection(service, "inventory_items")) {
    if (holdsText(entry, "id", wanted) && holdsText(entry, "store_id", store)) return &entry;
  }
  return nullptr;
}

// With exceptions turned off, parse gives a discarded value for malformed text. That is no object,
// so bad JSON, an empty body and an array all end as nullopt, while {} is accepted.
std::optional<json> stockBody(const Request& request) {
  json body = json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
  if (!body.is_object()) return std::nullopt;
  return body;
}

Reply stockInvalid(const QString& message) { return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), message); }
Reply stockItemNotFound() {
  return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such stock item in this store"));
}

// The body's text and number fields of an item; false when one has another kind.
bool copyStockFields(const json& body, json& entry, std::initializer_list<const char*> texts,
                     std::initializer_list<const char*> numbers) {
  // Fields are copied one by one, so false can come after some were written: a good name followed
  // by a min_quantity of -1 leaves the new name in the entry. Callers therefore pass a new entry
  // or a copy and drop it on false.
  for (const char* key : texts) {
    if (!body.contains(key)) continue;
    if (!body[key].is_string()) return false;
    entry[key] = body[key];
  }
  for (const char* key : numbers) {
    if (!body.contains(key)) continue;
    if (!body[key].is_number() || body[key].get<double>() < 0) return false;
    entry[key] = body[key];
  }
  return true;
}

// The item's level after its quantity changed, for an item that has one.
void settleStockLevel(json& item) {
  if (!item.contains("level") || item["level"].is_null()) return;
  const double current = item.value("current_quantity", 0.0);
  const double minimum = item.value("min_quantity", 0.0);
  // With a min_quantity of 5, a quantity of 0 gives OUT, 5 gives LOW and 6 gives OK. Testing for
  // OUT first makes an empty item with a minimum of 0 OUT rather than LOW.
  if (current <= 0) {
    item["level"] = "OUT";
  } else if (current <= minimum) {
    item["level"] = "LOW";
  } else {
    item["level"] = "OK";
  }
}

// Whether a recipe line of a dish or an option names the item.
bool stockItemInRecipes(DevService& service, const std::string& id) {
  for (const char* key : {"dish_recipes", "option_recipes"}) {
    for (const json& line : stockSection(service, key)) {
      if (holdsText(line, "inventory_item_id", id)) return true;
    }
  }
  return false;
}

Reply adjustStockItem(DevService& service, const Request& request, const json& staff) {
  json* item = storeStockItem(service, request.param(QStringLiteral("id")), staff);
  if (!item) return stockItemNotFound();
  const std::optional<json> body = stockBody(request);
  if (!body) return stockInvalid(QStringLiteral("the body must be an object"));
  const std::string type(textIn(*body, "type"));
  const json quantity = body->value("quantity", json());
  if (type != "IMPORT" && type != "EXPORT" && type != "STOCKTAKE") {
    return stockInvalid(QStringLiteral("type must be IMPORT, EXPORT or STOCKTAKE"));
  }
  if (!quantity.is_number() || quantity.get<double>() < 0 || (type != "STOCKTAKE" && quantity.get<double>() <= 0)) {
    return stockInvalid(QStringLiteral("quantity must be a number above 0 (at least 0 for a stocktake)"));
  }
  if (body->contains("note") && !(*body)["note"].is_string()) return stockInvalid(QStringLiteral("note is a text"));
  // This may add a key to the state's object. The item pointer survives that, because nlohmann's
  // default object is a std::map and the stock array is not touched.
  json& adjustments = stockSection(service, "inventory_adjustments");
  const json key = body->value("client_request_id", json());
  // A repeat must be caught before the stock is checked. If 10 are in stock and an EXPORT of 10
  // arrives twice under one key, the second finds the logged entry and gets the item with 200; the
  // check below would answer 409. Another staff member's entry with the same key does not count.
  if (key.is_string()) {
    for (const json& earlier : adjustments) {
      if (earlier.value("client_request_id", json()) == key && earlier.value("staff_id", "") == staff.value("id", "")) {
        return Reply::json(*item, 200);
      }
    }
  }
  const double current = item->value("current_quantity", 0.0);
  const double amount = quantity.get<double>();
  // This stands for a STOCKTAKE, where the counted amount replaces the stock. From 10, a quantity
  // of 4 gives 14 for IMPORT, 6 for EXPORT and 4 for STOCKTAKE.
  double next = amount;
  if (type == "IMPORT") next = current + amount;
  if (type == "EXPORT") {
    if (amount > current) {
      return Reply::error(409, QStringLiteral("INSUFFICIENT_STOCK"), QStringLiteral("Not that much in stock"));
    }
    next = current - amount;
  }
  (*item)["current_quantity"] = next;
  // Reads the quantity from the item, so it has to follow the assignment above.
  settleStockLevel(*item);
  json entry{{"id", "adj-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString()},
             {"item_id", item->value("id", "")},
             {"staff_id", staff.value("id", "")},
             {"type", type},
             {"quantity", quantity},
             {"note", body->value("note", "")}};
  if (key.is_string()) entry["client_request_id"] = key;
  adjustments.push_back(entry);
  return Reply::json(*item, 201);
}

}  // namespace

// The seed's "inventory_items": stock items, each with its "store_id"; the adjustments made go
// to "inventory_adjustments" (with their "client_request_id"). An item that a line of
// "dish_recipes" or "option_recipes" names cannot be deleted.
void addInventoryRoutes(DevService& service) {
  service.route(
      "GET", QStringLiteral("/stores/:storeId/inventory/items"),
      storeRoute(service, [&service](const Request&, const nlohmann::json&, const QString& storeId) {
        return Reply::json({{"items", entriesWhere(seedOf(service).value("inventory_items", nlohmann::json()),
                                                   "store_id", storeId)}});
      }));

  service.route("POST", QStringLiteral("/stores/:storeId/inventory/items"),
                storeRoute(service, [&service](const Request& request, const json&, const QString& storeId) {
                  const std::optional<json> body = stockBody(request);
                  // The defaults go in first, so a body with only a name gives an empty unit and
                  // quantities of 0.
                  json item{{"id", "inv-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString()},
                            {"store_id", storeId.toStdString()},
                            {"name", ""},
                            {"unit", ""},
                            {"current_quantity", 0},
                            {"min_quantity", 0}};
                  if (!body || !copyStockFields(*body, item, {"name", "unit"}, {"current_quantity", "min_quantity"}) ||
                      textIn(item, "name").empty()) {
                    return stockInvalid(QStringLiteral("name is required and every field must have its type"));
                  }
                  stockSection(service, "inventory_items").push_back(item);
                  return Reply::json(item, 201);
                }));

  service.route("PATCH", QStringLiteral("/inventory/items/:id"),
                protectedRoute(service, [&service](const Request& request, const json& staff) {
                  json* item = storeStockItem(service, request.param(QStringLiteral("id")), staff);
                  if (!item) return stockItemNotFound();
                  const std::optional<json> body = stockBody(request);
                  // current_quantity is not among the fields copied below, so a PATCH that carries
                  // it leaves the stock as it is.
                  json changed = *item;
                  if (!body || !copyStockFields(*body, changed, {"name", "unit"}, {"min_quantity"}) ||
                      textIn(changed, "name").empty()) {
                    return stockInvalid(QStringLiteral("name may not be empty and every field must have its type"));
                  }
                  *item = changed;
                  return Reply::json(*item);
                }));

  service.route("DELETE", QStringLiteral("/inventory/items/:id"),
                protectedRoute(service, [&service](const Request& request, const json& staff) {
                  json* item = storeStockItem(service, request.param(QStringLiteral("id")), staff);
                  if (!item) return stockItemNotFound();
                  // Copied into a string of its own, since the item is destroyed before the
                  // handler ends.
                  const std::string id(textIn(*item, "id"));
                  if (stockItemInRecipes(service, id)) {
                    return Reply::error(409, QStringLiteral("INVENTORY_ITEM_IN_USE"),
                                        QStringLiteral("The ingredient is used in a recipe"));
                  }
                  json& items = stockSection(service, "inventory_items");
                  for (auto it = items.begin(); it != items.end(); ++it) {
                    if (holdsText(*it, "id", id)) {
                      // Erasing invalidates the iterator and the item pointer, so the loop has to
                      // stop here.
                      items.erase(it);
                      break;
                    }
                  }
                  return Reply::empty(204);
                }));

  service.route("POST", QStringLiteral("/inventory/items/:id/adjust"),
                protectedRoute(service, [&service](const Request& request, const json& staff) {
                  return adjustStockItem(service, request, staff);
                }));
}

}  // namespace corvel::devservice
