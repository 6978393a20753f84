#pragma once
// The amounts of recipe lines as the sheets show them.

#include "app/features/inventory/stock_quantity.h"
#include "app/features/menu/recipe_line.h"

#include <QString>

namespace corvel {

class AppLocalizations;

// The number as the service sent it: a whole one without decimals ("5"), a decimal one with them,
// also when its value is whole ("5.0", "0.25"); never with an exponent or grouping.
QString plainNumberText(const StockQuantity& quantity);

// formatQuantity of the quantity, a space and the unit ("0.1 hộp").
QString dishRecipeAmountText(const DishRecipeLine& line);
// "PERCENT": the plain number and "%" ("20.0%"); otherwise the plain number, a space and the unit.
QString optionRecipeAmountText(const OptionRecipeLine& line);
// "PERCENT": "% of the dish recipe"; otherwise the stock item's name.
QString optionRecipeLabel(const AppLocalizations& l10n, const OptionRecipeLine& line);
bool isPercentLine(const OptionRecipeLine& line);

}  // namespace corvel
