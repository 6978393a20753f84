#pragma once
// The part the staff member played in a rated order, and the reasons that customers give: their
// labels and the tone of their chips.

#include "app/core/l10n/app_localizations.h"
#include "app/ui/chip_tone.h"

#include <QString>

namespace corvel {

// "Server", "Kitchen" or "Cashier" (exact match); the empty text for any other role.
QString customerRoleLabel(const AppLocalizations& l10n, const QString& role);
// The label of a reason (exact match); "Other reason" (vi "Lý do khác") for any other.
QString customerRatingTagLabel(const AppLocalizations& l10n, const QString& tag);
// success for praise, warning or destructive for complaints, neutral for any other.
ChipTone customerRatingTagTone(const QString& tag);

}  // namespace corvel
