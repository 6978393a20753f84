/*
 * Opens the recipe sheet of a dish as an app dialog and waits until it closes; the dialog's
 * optional result is dropped.
 */
#include "app/features/menu/open_dish_recipe_sheet.h"

#include "app/features/menu/dish_recipe_sheet.h"
#include "app/ui/dialogs/app_dialog.h"

namespace corvel {
namespace {

QWidget* buildDishRecipeSheet(ModalRoute* route, const Dish& dish) { return new DishRecipeSheet(route, dish, route); }

}  // namespace

QCoro::Task<> openDishRecipeSheet(QWidget* context, Dish dish) {
  // The builder holds its own copy of the dish, independent of this coroutine's frame.
  ModalBuilder builder = [dish](ModalRoute* route) { return buildDishRecipeSheet(route, dish); };
  QCoro::Task<std::optional<bool>> closed = showAppDialog<bool>(context, std::move(builder));
  co_await std::move(closed);
}

}  // namespace corvel
