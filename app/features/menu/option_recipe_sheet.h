#pragma once
// The extra consumption of a menu option: each line a fixed quantity of one stock item or, in
// "PERCENT" mode, a percentage of the dish's own recipe. Its title is "Ingredient consumption · "
// and the option's name; a failure offers Retry and, under it, the add button.

#include "app/features/menu/option_group.h"
#include "app/features/menu/recipe_line.h"
#include "app/features/menu/recipe_sheet.h"

#include <QCoroTask>

namespace corvel {

class OptionRecipeSheet final : public RecipeSheet {
  Q_OBJECT
 public:
  OptionRecipeSheet(ModalRoute* route, MenuOption option, QWidget* parent);

  const MenuOption& option() const { return option_; }

 protected:
  Lines watchLines(platform::Consumer& consumer) override;
  std::function<void()> retryAction() override;
  void addLine() override;
  void removeLine(const QString& lineId) override;

 private:
  MenuOption option_;
  QList<OptionRecipeLine> lines_;
};

// Drops what the container holds of the option's recipe (so the sheet always shows it freshly
// loaded), then shows the sheet over the window of `context`; completes once it has closed.
[[nodiscard]] QCoro::Task<> openOptionRecipeSheet(QWidget* context, MenuOption option);

}  // namespace corvel
