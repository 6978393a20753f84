#pragma once
// The removal of a recipe line: a confirmation ("Remove from recipe", Cancel or the red "Remove
// from recipe"), then, only after a yes, the removal. A failure shows a toast while the sheet that
// asked is still there.

#include "app/features/menu/option_group.h"
#include "app/features/menu/recipe_line.h"

#include <QCoroTask>

class QWidget;

namespace corvel {

// The dish's confirmation, at most 440 wide: a warning icon before the title and, above the text,
// the line's name, " · ", its quantity and unit.
[[nodiscard]] QCoro::Task<> confirmRemoveDishRecipeLine(QWidget* context, QString dishId, DishRecipeLine line);
// The option's confirmation, at most 400 wide, with the text alone.
[[nodiscard]] QCoro::Task<> confirmRemoveOptionRecipeLine(QWidget* context, MenuOption option, OptionRecipeLine line);

}  // namespace corvel
