/*
 * Reads option groups and their options from the service's JSON. The group reader hands the
 * elements of "options" to MenuOption::fromJson, so each option goes through the same field rules
 * wherever it is read.
 */
#include "app/features/menu/option_group.h"

#include "app/core/json/json_reader.h"
#include "app/features/menu/menu_category.h"

namespace corvel {

bool MenuOption::isActive() const { return isActiveStatus(status); }

MenuOption MenuOption::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("MenuOption"));
  MenuOption option;
  option.id = in.requiredText("id");
  option.name = in.text("name");
  option.priceDelta = in.real("price_delta");
  // The struct's own default is the fallback, so an option sent without a status counts as active.
  option.status = in.text("status", option.status);
  option.hasRecipe = in.boolean("has_recipe");
  return option;
}

bool OptionGroup::isActive() const { return isActiveStatus(status); }

OptionGroup OptionGroup::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("OptionGroup"));
  OptionGroup group;
  group.id = in.requiredText("id");
  group.name = in.text("name");
  group.required = in.boolean("required");
  group.minSelect = in.truncatedInteger("min_select");
  group.maxSelect = in.truncatedInteger("max_select");
  group.status = in.text("status", group.status);
  group.options = in.list("options", &MenuOption::fromJson);
  // Stays empty when the key is missing, which lets the card show the number of options instead of
  // "0 dishes".
  if (in.find("item_count")) group.itemCount = in.truncatedInteger("item_count");
  return group;
}

}  // namespace corvel
