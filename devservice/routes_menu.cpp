/*
 * Serves the menu of a store: categories, dishes, option groups with their options, the links
 * between dishes and groups, and the recipes of dishes and options. Most routes are built by a few
 * handler factories that take a section key and a list of accepted fields, while options, links
 * and recipes have handlers of their own. Writes find their target within the staff member's
 * store, check the body and only then touch the JSON state shared by all routes. Recipe lines
 * refer to the stock items in "inventory_items", and the recipe routes also keep the "has_recipe"
 * flag of an option in step with its lines.
 */
#include "devservice/routes.h"

#include <QUuid>
#include <functional>

namespace corvel::devservice {
namespace {

using nlohmann::json;

// The seed's sections: "menu_categories", "menu_items" and "option_groups" (each entry with its
// "store_id"; a group holds its "options"), "menu_item_option_groups" (which group is attached
// to which dish), "dish_recipes" (by "menu_item_id") and "option_recipes" (by "option_id").
json& section(DevService& service, const char* key) {
  // The [] adds a missing key as null, which the next line turns into an empty array. The result
  // is the live array, so pushing to it or assigning to it changes the state.
  json& value = service.state().data()[key];
  if (!value.is_array()) value = json::array();
  return value;
}

// Gives the prefix, a dash and the first 12 hex digits of a random UUID; Id128 writes it without
// braces or dashes.
std::string newId(const char* prefix) {
  return std::string(prefix) + "-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
}

// The body as a JSON object; none for anything else.
std::optional<json> bodyObject(const Request& request) {
  // The last argument turns exceptions off, so malformed text gives a discarded value that fails
  // the object test instead of throwing.
  json body = json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
  if (!body.is_object()) return std::nullopt;
  return body;
}

Reply invalid(const QString& message) { return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), message); }
Reply menuEntryNotFound() { return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Not found in this store")); }

// What a write takes from a body: each key of `texts`, `numbers` and `bools` that the body holds
// with that kind; a key of another kind makes the body invalid.
struct Fields {
  std::vector<const char*> texts;
  std::vector<const char*> numbers;
  std::vector<const char*> bools;
};

// Stops at the first key of the wrong kind, when earlier keys may already be in the entry, so
// callers work on a new entry or a copy. A key the body leaves out keeps the entry's value, and a
// key in no list is ignored. Null is a wrong kind too: {"name": null} is refused and does not
// clear the name.
bool copyFields(const json& body, const Fields& fields, json& entry) {
  const auto take = [&body, &entry](const char* key, bool (json::*kind)() const noexcept) {
    const auto it = body.find(key);
    if (it == body.end()) return true;
    if (!((*it).*kind)()) return false;
    entry[key] = *it;
    return true;
  };
  for (const char* key : fields.texts) {
    if (!take(key, &json::is_string)) return false;
  }
  for (const char* key : fields.numbers) {
    if (!take(key, &json::is_number)) return false;
  }
  for (const char* key : fields.bools) {
    if (!take(key, &json::is_boolean)) return false;
  }
  return true;
}

// What is not listed cannot be set through a create or an update. "status" has its own route, a
// group's "options" are added one at a time, and "id" and "store_id" stay as they were made. The
// handlers keep references to these lists, so they must live as long as the service's routes do.
const Fields categoryFields{{"name"}, {"sort_order"}, {}};
const Fields dishFields{{"category_id", "name", "description", "image_url"}, {"price"}, {}};
const Fields groupFields{{"name"}, {"min_select", "max_select", "sort_order"}, {"required"}};
const Fields optionFields{{"name"}, {"price_delta"}, {}};

// The entry of the section with that id in the staff member's store; nullptr when there is none.
json* storeEntry(DevService& service, const char* key, const QString& id, const json& staff) {
  const std::string wanted = id.toStdString();
  const std::string store = textOf(staff, "store_id");
  // Comparing the store as well makes an entry of another store look like a missing one. The
  // pointer leads into the section's array and is void after a push to that array or its
  // replacement.
  for (json& entry : section(service, key)) {
    if (textOf(entry, "id") == wanted && textOf(entry, "store_id") == store) return &entry;
  }
  return nullptr;
}

// The option with that id in a group of the staff member's store.
json* storeOption(DevService& service, const QString& id, const json& staff) {
  const std::string wanted = id.toStdString();
  const std::string store = textOf(staff, "store_id");
  for (json& group : section(service, "option_groups")) {
    // Options carry no store of their own, so the group's store decides. contains() comes before
    // the [] because that would add a null "options" to a group without one.
    if (textOf(group, "store_id") != store || !group.contains("options") || !group["options"].is_array()) continue;
    for (json& option : group["options"]) {
      if (textOf(option, "id") == wanted) return &option;
    }
  }
  return nullptr;
}

// A group as the service sends it: with the number of dishes it is attached to.
json groupJson(DevService& service, const json& group) {
  // Works on a copy, so "item_count" is counted anew for each reply and is not stored. A group
  // that three dishes link to is sent with 3, and one that has no options yet gets an empty list.
  json out = group;
  if (!out.contains("options")) out["options"] = json::array();
  out["item_count"] = entriesWhere(section(service, "menu_item_option_groups"), "option_group_id",
                                   QString::fromStdString(textOf(group, "id")))
                          .size();
  return out;
}

// What a kind of entry refuses beyond the fields' kinds: the entry as it would be stored and the
// body that changes it; none when it is accepted.
using EntryCheck = std::function<std::optional<Reply>(DevService&, const json& entry, const json& body,
                                                      const json& staff)>;

// POST to a store's list: a new entry from the body's fields, "name" required.
DevService::Handler createIn(DevService& service, const char* key, const char* prefix, const Fields& fields,
                             EntryCheck check = {}) {
  // The fields are captured by reference and the keys as plain pointers, so callers must pass
  // objects that outlive the handler, such as the constants above and string literals. A temporary
  // Fields would dangle by the time a request comes in. The check is copied into the handler.
  return storeRoute(service, [&service, key, prefix, &fields, check](const Request& request, const json& staff,
                                                                     const QString& storeId) {
    const std::optional<json> body = bodyObject(request);
    // The fixed values are set before the body is read, and none of the field lists names them, so
    // a body that sends its own "id" or "status" has no effect on them.
    json entry{{"id", newId(prefix)}, {"store_id", storeId.toStdString()}, {"status", "ACTIVE"}};
    if (!body || !copyFields(*body, fields, entry) || textOf(entry, "name").empty()) {
      return invalid(QStringLiteral("name is required and every field must have its type"));
    }
    // An empty std::function counts as false, so kinds of entry without extra rules, such as
    // categories, skip this.
    if (check) {
      if (std::optional<Reply> refusal = check(service, entry, *body, staff)) return *refusal;
    }
    section(service, key).push_back(entry);
    return Reply::json(entry, 201);
  });
}

// PATCH of one entry of the staff member's store.
DevService::Handler updateIn(DevService& service, const char* key, const Fields& fields, EntryCheck check = {}) {
  return protectedRoute(service, [&service, key, &fields, check](const Request& request, const json& staff) {
    json* entry = storeEntry(service, key, request.param(QStringLiteral("id")), staff);
    if (!entry) return menuEntryNotFound();
    const std::optional<json> body = bodyObject(request);
    // Fields and check both work on this copy. A refusal at either step leaves the stored entry as
    // it was, even if some fields had already been copied.
    json changed = *entry;
    if (!body || !copyFields(*body, fields, changed)) return invalid(QStringLiteral("every field must have its type"));
    if (check) {
      if (std::optional<Reply> refusal = check(service, changed, *body, staff)) return *refusal;
    }
    *entry = changed;
    return Reply::json(*entry);
  });
}

// A dish names a category of its store (a new one must name one), keeps a name, and has a whole
// price from 0 to 1.000.000.000 đồng.
std::optional<Reply> dishRefusal(DevService& service, const json& dish, const json& body, const json& staff) {
  if (textOf(dish, "name").empty()) return invalid(QStringLiteral("name must not be empty"));
  const QString categoryId = QString::fromStdString(textOf(dish, "category_id"));
  // The category is looked up when the body names one or the dish has none. A PATCH of only the
  // price of a dish with a category skips the lookup, while a new dish without a category is
  // looked up with an empty id.
  if ((body.contains("category_id") || categoryId.isEmpty()) &&
      !storeEntry(service, "menu_categories", categoryId, staff)) {
    return invalid(QStringLiteral("category_id is not a category of this store"));
  }
  const auto price = dish.find("price");
  // copyFields lets any number through, so whole numbers are enforced here. 45000 passes, while
  // 45000.5 and -1 are refused, and so is 45000.0, which is parsed as a floating-point number. A
  // dish with no price at all is accepted.
  if (price != dish.end() &&
      (!price->is_number_integer() || price->get<qint64>() < 0 || price->get<qint64>() > 1'000'000'000)) {
    return invalid(QStringLiteral("price must be a whole number from 0 to 1000000000"));
  }
  return std::nullopt;
}

// The status word of a status write; none unless "ACTIVE" or "INACTIVE".
std::optional<std::string> statusOf(const Request& request) {
  const std::optional<QString> status = request.jsonText("status");
  // An empty optional differs from both words, so a body without a status ends here too and the
  // dereference below always has a value.
  if (status != QLatin1String("ACTIVE") && status != QLatin1String("INACTIVE")) return std::nullopt;
  return status->toStdString();
}

DevService::Handler statusIn(DevService& service, const char* key) {
  return protectedRoute(service, [&service, key](const Request& request, const json& staff) {
    json* entry = storeEntry(service, key, request.param(QStringLiteral("id")), staff);
    if (!entry) return menuEntryNotFound();
    const std::optional<std::string> status = statusOf(request);
    if (!status) return invalid(QStringLiteral("status must be ACTIVE or INACTIVE"));
    (*entry)["status"] = *status;
    return Reply::json(*entry);
  });
}

// GET of a store's list under `replyKey`.
DevService::Handler listOf(DevService& service, const char* key, const char* replyKey) {
  // Filters by store only, so entries set to INACTIVE are listed as well.
  return storeRoute(service, [&service, key, replyKey](const Request&, const json&, const QString& storeId) {
    return Reply::json({{replyKey, entriesWhere(section(service, key), "store_id", storeId)}});
  });
}

void addCategoryRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/stores/:storeId/menu/categories"),
                listOf(service, "menu_categories", "categories"));
  service.route("POST", QStringLiteral("/stores/:storeId/menu/categories"),
                createIn(service, "menu_categories", "category", categoryFields));
  service.route("PATCH", QStringLiteral("/menu/categories/:id"), updateIn(service, "menu_categories", categoryFields));
  service.route("PATCH", QStringLiteral("/menu/categories/:id/status"), statusIn(service, "menu_categories"));
}

void addDishRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/stores/:storeId/menu/items"), listOf(service, "menu_items", "items"));
  service.route("POST", QStringLiteral("/stores/:storeId/menu/items"),
                createIn(service, "menu_items", "dish", dishFields, dishRefusal));
  service.route("PATCH", QStringLiteral("/menu/items/:id"), updateIn(service, "menu_items", dishFields, dishRefusal));
  service.route("PATCH", QStringLiteral("/menu/items/:id/status"), statusIn(service, "menu_items"));
}

void addOptionGroupRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/stores/:storeId/option-groups"),
                storeRoute(service, [&service](const Request&, const json&, const QString& storeId) {
                  json groups = json::array();
                  for (const json& group : entriesWhere(section(service, "option_groups"), "store_id", storeId)) {
                    groups.push_back(groupJson(service, group));
                  }
                  return Reply::json({{"option_groups", groups}});
                }));
  service.route("POST", QStringLiteral("/stores/:storeId/option-groups"),
                createIn(service, "option_groups", "group", groupFields));
  service.route("PATCH", QStringLiteral("/menu/option-groups/:id"), updateIn(service, "option_groups", groupFields));
  service.route("PATCH", QStringLiteral("/menu/option-groups/:id/status"), statusIn(service, "option_groups"));

  service.route("POST", QStringLiteral("/menu/option-groups/:id/options"),
                protectedRoute(service, [&service](const Request& request, const json& staff) {
                  json* group = storeEntry(service, "option_groups", request.param(QStringLiteral("id")), staff);
                  if (!group) return menuEntryNotFound();
                  const std::optional<json> body = bodyObject(request);
                  // These defaults come before copyFields, so the body may replace the price_delta
                  // of 0. "has_recipe" is not an accepted field; it starts as false and is changed
                  // by the recipe routes.
                  json option{{"id", newId("option")}, {"status", "ACTIVE"}, {"price_delta", 0}, {"has_recipe", false}};
                  if (!body || !copyFields(*body, optionFields, option) || textOf(option, "name").empty()) {
                    return invalid(QStringLiteral("name is required and every field must have its type"));
                  }
                  // On a group without "options" the [] gives null, which is replaced here so that
                  // the push_back works on an array.
                  if (!(*group)["options"].is_array()) (*group)["options"] = json::array();
                  (*group)["options"].push_back(option);
                  return Reply::json(option, 201);
                }));
  service.route("PATCH", QStringLiteral("/menu/options/:id"),
                protectedRoute(service, [&service](const Request& request, const json& staff) {
                  json* option = storeOption(service, request.param(QStringLiteral("id")), staff);
                  if (!option) return menuEntryNotFound();
                  const std::optional<json> body = bodyObject(request);
                  json changed = *option;
                  if (!body || !copyFields(*body, optionFields, changed)) {
                    return invalid(QStringLiteral("every field must have its type"));
                  }
                  *option = changed;
                  return Reply::json(*option);
                }));
  service.route("PATCH", QStringLiteral("/menu/options/:id/status"),
                protectedRoute(service, [&service](const Request& request, const json& staff) {
                  json* option = storeOption(service, request.param(QStringLiteral("id")), staff);
                  if (!option) return menuEntryNotFound();
                  const std::optional<std::string> status = statusOf(request);
                  if (!status) return invalid(QStringLiteral("status must be ACTIVE or INACTIVE"));
                  (*option)["status"] = *status;
                  return Reply::json(*option);
                }));
}

void addAttachmentRoutes(DevService& service) {
  service.route(
      "GET", QStringLiteral("/menu/items/:id/options"),
      protectedRoute(service, [&service](const Request& request, const json& staff) {
        const QString dishId = request.param(QStringLiteral("id"));
        if (!storeEntry(service, "menu_items", dishId, staff)) return menuEntryNotFound();
        json groups = json::array();
        for (const json& link : entriesWhere(section(service, "menu_item_option_groups"), "menu_item_id", dishId)) {
          const QString groupId = QString::fromStdString(textOf(link, "option_group_id"));
          // A link whose group is not found in the staff member's store is left out of the list
          // and does not fail the request.
          if (const json* group = storeEntry(service, "option_groups", groupId, staff)) {
            groups.push_back(groupJson(service, *group));
          }
        }
        return Reply::json({{"option_groups", groups}});
      }));
  service.route("POST", QStringLiteral("/menu/items/:id/option-groups/:groupId"),
                protectedRoute(service, [&service](const Request& request, const json& staff) {
                  const QString dishId = request.param(QStringLiteral("id"));
                  const QString groupId = request.param(QStringLiteral("groupId"));
                  if (!storeEntry(service, "menu_items", dishId, staff) ||
                      !storeEntry(service, "option_groups", groupId, staff)) {
                    return menuEntryNotFound();
                  }
                  json& links = section(service, "menu_item_option_groups");
                  // Attaching twice keeps one link: the first call answers 201, a repeat finds the
                  // link and answers 204.
                  for (const json& link : entriesWhere(links, "menu_item_id", dishId)) {
                    if (textOf(link, "option_group_id") == groupId.toStdString()) return Reply::empty(204);
                  }
                  links.push_back({{"menu_item_id", dishId.toStdString()}, {"option_group_id", groupId.toStdString()}});
                  return Reply::empty(201);
                }));
  service.route("DELETE", QStringLiteral("/menu/items/:id/option-groups/:groupId"),
                protectedRoute(service, [&service](const Request& request, const json& staff) {
                  const std::string dishId = request.param(QStringLiteral("id")).toStdString();
                  const std::string groupId = request.param(QStringLiteral("groupId")).toStdString();
                  if (!storeEntry(service, "menu_items", request.param(QStringLiteral("id")), staff)) {
                    return menuEntryNotFound();
                  }
                  json& links = section(service, "menu_item_option_groups");
                  // Links have no id, so the pair of dish and group identifies one. A link stays
                  // if either half differs, and the rest replaces the section. Detaching a group
                  // that was not attached changes nothing and still gives 204.
                  json kept = json::array();
                  for (const json& link : links) {
                    if (textOf(link, "menu_item_id") != dishId || textOf(link, "option_group_id") != groupId) {
                      kept.push_back(link);
                    }
                  }
                  links = kept;
                  return Reply::empty(204);
                }));
}

// The recipe routes of dishes ("dish_recipes" by "menu_item_id") or of options
// ("option_recipes" by "option_id").
void addRecipeRoutes(DevService& service, const QString& base, const char* key, const char* owner, bool ofOption) {
  // Options sit inside their groups and need storeOption, while dishes are entries of a section.
  // Each handler calls this first; the later dereferences of storeOption rely on it having found
  // the option.
  const auto ownerExists = [&service, ofOption](const QString& id, const json& staff) {
    return ofOption ? storeOption(service, id, staff) != nullptr
                    : storeEntry(service, "menu_items", id, staff) != nullptr;
  };
  service.route("GET", base + QStringLiteral("/:id/recipes"),
                protectedRoute(service, [&service, key, owner, ownerExists](const Request& request, const json& staff) {
                  const QString id = request.param(QStringLiteral("id"));
                  if (!ownerExists(id, staff)) return menuEntryNotFound();
                  return Reply::json({{"recipes", entriesWhere(section(service, key), owner, id)}});
                }));
  service.route(
      "POST", base + QStringLiteral("/:id/recipes"),
      protectedRoute(service, [&service, key, owner, ofOption, ownerExists](const Request& request, const json& staff) {
        const QString id = request.param(QStringLiteral("id"));
        if (!ownerExists(id, staff)) return menuEntryNotFound();
        const std::optional<json> body = bodyObject(request);
        json line{{"id", newId("recipe")}, {owner, id.toStdString()}};
        // Set before copyFields, so an option line without a mode is ABSOLUTE and a body can still
        // ask for PERCENT. Dish lines get no mode, and one sent for a dish is ignored.
        if (ofOption) line["consume_mode"] = "ABSOLUTE";
        const Fields fields = ofOption ? Fields{{"inventory_item_id", "consume_mode"}, {"quantity_required"}, {}}
                                       : Fields{{"inventory_item_id"}, {"quantity_required"}, {}};
        if (!body || !copyFields(*body, fields, line) || !line.contains("quantity_required")) {
          return invalid(QStringLiteral("quantity_required is required and every field must have its type"));
        }
        // The kind was checked by copyFields, so get<double> cannot throw here. 0.5 passes, 0 is
        // refused.
        if (!(line["quantity_required"].get<double>() > 0)) {
          return invalid(QStringLiteral("quantity_required must be greater than 0"));
        }
        const std::string mode = textOf(line, "consume_mode");
        if (ofOption && mode != "ABSOLUTE" && mode != "PERCENT") {
          return invalid(QStringLiteral("consume_mode must be ABSOLUTE or PERCENT"));
        }
        // The reference stays valid through the lookups below. They may add a missing section to
        // the state, but a std::map, nlohmann's default object, does not move its other values.
        json& lines = section(service, key);
        // Only an option's line can get here, as a dish's line holds no mode. That is why
        // storeOption can be dereferenced without asking for ofOption.
        if (mode == "PERCENT") {
          // A percentage of the dish's own recipe names no stock item; each one is a line of its own.
          line.erase("inventory_item_id");
          lines.push_back(line);
          (*storeOption(service, id, staff))["has_recipe"] = true;
          return Reply::json(line, 201);
        }
        const QString itemId = QString::fromStdString(textOf(line, "inventory_item_id"));
        if (itemId.isEmpty()) return invalid(QStringLiteral("inventory_item_id is required"));
        const json* item = storeEntry(service, "inventory_items", itemId, staff);
        if (!item) return invalid(QStringLiteral("inventory_item_id is not a stock item of this store"));
        // Name and unit are copied from the stock item as they are now. Renaming the item later
        // leaves this line as it is until the same item is posted for the recipe again.
        line["inventory_item_name"] = item->value("name", "");
        line["inventory_item_unit"] = item->value("unit", "");
        // Set before the search, so that it holds for both ways out: a replaced line and a new
        // one.
        if (ofOption) (*storeOption(service, id, staff))["has_recipe"] = true;
        // A stock item the recipe already declares gets the new amount in place of the old one.
        for (json& declared : lines) {
          // If a dish declares 200 of an item and 250 is posted, the existing line keeps its id
          // and now says 250; the id made for the new line is dropped. PERCENT lines are passed
          // over, since they name no stock item and may stand side by side.
          if (textOf(declared, owner) == id.toStdString() && textOf(declared, "consume_mode") != "PERCENT" &&
              textOf(declared, "inventory_item_id") == itemId.toStdString()) {
            declared["quantity_required"] = line["quantity_required"];
            declared["inventory_item_name"] = line["inventory_item_name"];
            declared["inventory_item_unit"] = line["inventory_item_unit"];
            return Reply::json(declared);
          }
        }
        lines.push_back(line);
        return Reply::json(line, 201);
      }));
  service.route("DELETE", base + QStringLiteral("/:id/recipes/:lineId"),
                protectedRoute(service, [&service, key, owner, ofOption, ownerExists](const Request& request,
                                                                                      const json& staff) {
                  const QString id = request.param(QStringLiteral("id"));
                  if (!ownerExists(id, staff)) return menuEntryNotFound();
                  const std::string lineId = request.param(QStringLiteral("lineId")).toStdString();
                  json& lines = section(service, key);
                  json kept = json::array();
                  for (const json& line : lines) {
                    // A line goes only if both its id and its owner match, so a line of another
                    // dish or option cannot be removed through this one's path.
                    if (textOf(line, "id") != lineId || textOf(line, owner) != id.toStdString()) kept.push_back(line);
                  }
                  // Equal sizes mean that nothing was removed, so the line is unknown to this
                  // owner and the section is left alone.
                  if (kept.size() == lines.size()) return menuEntryNotFound();
                  lines = kept;
                  // Has to follow the assignment above, or the removed line would still be
                  // counted. Removing one of two lines keeps the flag true; removing the last one
                  // clears it. PERCENT lines count like the others.
                  if (ofOption && entriesWhere(lines, owner, id).empty()) {
                    (*storeOption(service, id, staff))["has_recipe"] = false;
                  }
                  return Reply::empty(204);
                }));
}

}  // namespace

// The arguments of each addRecipeRoutes call belong together. The section and owner field say
// where the lines are kept, and the last flag picks how the owner is found and whether a mode and
// "has_recipe" apply. With true on the dish routes, dish ids would be searched among the options
// and end in 404.
void addMenuRoutes(DevService& service) {
  addCategoryRoutes(service);
  addDishRoutes(service);
  addOptionGroupRoutes(service);
  addAttachmentRoutes(service);
  addRecipeRoutes(service, QStringLiteral("/menu/items"), "dish_recipes", "menu_item_id", false);
  addRecipeRoutes(service, QStringLiteral("/menu/options"), "option_recipes", "option_id", true);
}

}  // namespace corvel::devservice
