/*
 * Joins localized fragments with plain numbers for the card's rule and count lines, so the order
 * of words and numbers is fixed here, not in the translations.
 */
#include "app/features/menu/option_group_summary.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_texts.h"

namespace corvel {

QString optionGroupRuleText(const AppLocalizations& l10n, const OptionGroup& group) {
  // minSelect is left out here: an optional group with 2 and 3 still reads as up to 3.
  if (!group.required) return l10n.text(menu_texts::ruleOptionalUpTo) + QString::number(group.maxSelect);
  const QString pick = l10n.text(menu_texts::ruleRequiredPick);
  if (group.minSelect == group.maxSelect) return pick + QString::number(group.maxSelect);
  return pick + QString::number(group.minSelect) + QStringLiteral("–") + QString::number(group.maxSelect);
}

QString optionGroupCountText(const AppLocalizations& l10n, const OptionGroup& group) {
  // Tests presence, not value: a sent 0 shows as 0 dishes.
  if (group.itemCount) return QString::number(*group.itemCount) + l10n.text(menu_texts::dishesSuffix);
  return QString::number(group.options.size()) + l10n.text(menu_texts::optionsSuffix);
}

}  // namespace corvel
