/*
 * Adapts the shared recipe sheet to one dish. It watches the dish's recipe, turns each line into a
 * row with an amount and a remove label, and starts the dialogs that add or remove a line. A row
 * carries just the id of its line, so lines_ keeps the full lines for removeLine to look up.
 */
#include "app/features/menu/dish_recipe_sheet.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/confirm_remove_recipe_line.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/recipe_amount_text.h"
#include "app/features/menu/recipe_line_dialog.h"
#include "app/ui/palette.h"
#include "platform/async/spawn.h"

namespace corvel {
namespace {

const QString dishRecipeTag = QStringLiteral("[menu] ");

MenuIconButton::Look dishRemoveLook() {
  return {.icon = QStringLiteral("close"),
          .color = QColor::fromRgb(palette::mutedText),
          .hoverColor = QColor::fromRgb(palette::dangerText),
          .side = 44,
          .iconSize = 20};
}

QString dishSheetTitle(const AppLocalizations& l10n, const Dish& dish) {
  return l10n.text(menu_texts::recipe) + l10n.text(menu_texts::titleSeparator) + dish.name;
}

}  // namespace

// The base is initialised before the members, so the title reads the dish's name before dish_
// takes the dish by move.
DishRecipeSheet::DishRecipeSheet(ModalRoute* route, Dish dish, QWidget* parent)
    : RecipeSheet(route, dishSheetTitle(l10nOf(parent ? parent : route), dish), dishRemoveLook(), parent),
      dish_(std::move(dish)) {
  setObjectName(QStringLiteral("dish-recipe-sheet"));
  // Called here because a virtual call from the base constructor would not reach this class's
  // overrides, and dish_ would not exist yet.
  updateView();
}

RecipeSheet::Lines DishRecipeSheet::watchLines(platform::Consumer& consumer) {
  const AppLocalizations& l10n = l10nOf(this);
  return linesOf(consumer.watch(dishRecipeProvider(dish_.id)), lines_, [&l10n](const DishRecipeLine& line) {
    return RecipeSheetRow{.id = line.id,
                          .label = line.inventoryItemName,
                          .amount = dishRecipeAmountText(line),
                          .removeLabel = l10n.text(menu_texts::removeFromRecipe) +
                                         l10n.text(menu_texts::titleSeparator) + line.inventoryItemName};
  });
}

void DishRecipeSheet::addLine() { platform::spawn(showAddDishRecipeLineDialog(this, dish_.id), dishRecipeTag); }

void DishRecipeSheet::removeLine(const QString& lineId) {
  // An id no longer among the lines gives null, and no dialog opens.
  if (const DishRecipeLine* line = lineWithId(lines_, lineId)) {
    platform::spawn(confirmRemoveDishRecipeLine(this, dish_.id, *line), dishRecipeTag);
  }
}

}  // namespace corvel
