/*
 * Fills a dish from the service's JSON through a reader labelled "Dish", and derives the on-sale
 * state from the status text on demand.
 */
#include "app/features/menu/dish.h"

#include "app/core/json/json_reader.h"
#include "app/features/menu/menu_category.h"

namespace corvel {

bool Dish::isActive() const { return isActiveStatus(status); }

Dish Dish::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("Dish"));
  Dish dish;
  dish.id = in.requiredText("id");
  dish.categoryId = in.text("category_id");
  dish.name = in.text("name");
  dish.description = in.text("description");
  dish.imageUrl = in.text("image_url");
  dish.price = in.truncatedInteger("price");
  // The fallback handed to the reader is the struct's own default, "ACTIVE".
  dish.status = in.text("status", dish.status);
  return dish;
}

}  // namespace corvel
