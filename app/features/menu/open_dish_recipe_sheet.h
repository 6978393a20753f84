#pragma once
// The opener of a dish's recipe sheet, for the dish editor.

#include "app/features/menu/dish.h"

#include <QCoroTask>

class QWidget;

namespace corvel {

// Shows the dish's DishRecipeSheet over the window of `context` on whatever the container holds of
// its recipe (nothing is reloaded first; it loads on first use); completes once it has closed.
[[nodiscard]] QCoro::Task<> openDishRecipeSheet(QWidget* context, Dish dish);

}  // namespace corvel
