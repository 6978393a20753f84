#pragma once
// The two summary lines of an option group's card.

#include "app/features/menu/option_group.h"

#include <QString>

namespace corvel {

class AppLocalizations;

// Not required: "Optional · up to " and maxSelect; required with minSelect equal to maxSelect:
// "Required · pick " and maxSelect; otherwise "Required · pick " and minSelect, "–", maxSelect.
QString optionGroupRuleText(const AppLocalizations& l10n, const OptionGroup& group);
// With an item count: that number and " dishes"; otherwise the number of options and " options".
QString optionGroupCountText(const AppLocalizations& l10n, const OptionGroup& group);

}  // namespace corvel
