#pragma once
// The recipe of a dish: each line a fixed quantity of one stock item per serving. Its title is
// "Recipe · " and the dish's name; a failure shows the message alone.

#include "app/features/menu/dish.h"
#include "app/features/menu/recipe_line.h"
#include "app/features/menu/recipe_sheet.h"

namespace corvel {

class DishRecipeSheet final : public RecipeSheet {
  Q_OBJECT
 public:
  DishRecipeSheet(ModalRoute* route, Dish dish, QWidget* parent);

  const Dish& dish() const { return dish_; }

 protected:
  Lines watchLines(platform::Consumer& consumer) override;
  std::function<void()> retryAction() override { return {}; }
  void addLine() override;
  void removeLine(const QString& lineId) override;

 private:
  Dish dish_;
  QList<DishRecipeLine> lines_;
};

}  // namespace corvel
