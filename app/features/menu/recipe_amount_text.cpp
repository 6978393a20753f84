/*
 * Turns recipe quantities into display text on top of formatQuantity; an option line's consumeMode
 * decides whether a percent sign or the unit follows the number.
 */
#include "app/features/menu/recipe_amount_text.h"

#include "app/features/inventory/format_quantity.h"
#include "app/features/menu/menu_texts.h"

#include <cmath>

namespace corvel {

QString plainNumberText(const StockQuantity& quantity) {
  const QString text = formatQuantity(quantity.value());
  if (quantity.isWhole()) return text;
  const double value = quantity.value();
  // A decimal 5.0 has no fraction left to show, so ".0" is added to keep it apart from a whole 5;
  // 0.25 stays as formatted. The isfinite test is needed because infinity also equals its own
  // truncation.
  if (std::isfinite(value) && std::trunc(value) == value) return text + QStringLiteral(".0");
  return text;
}

QString dishRecipeAmountText(const DishRecipeLine& line) {
  return formatQuantity(line.quantityRequired.value()) + QLatin1Char(' ') + line.inventoryItemUnit;
}

bool isPercentLine(const OptionRecipeLine& line) { return line.consumeMode == QLatin1String("PERCENT"); }

QString optionRecipeAmountText(const OptionRecipeLine& line) {
  const QString number = plainNumberText(line.quantityRequired);
  if (isPercentLine(line)) return number + QLatin1Char('%');
  return number + QLatin1Char(' ') + line.inventoryItemUnit;
}

QString optionRecipeLabel(const AppLocalizations& l10n, const OptionRecipeLine& line) {
  return isPercentLine(line) ? l10n.text(menu_texts::percentOfDishRecipe) : line.inventoryItemName;
}

}  // namespace corvel
