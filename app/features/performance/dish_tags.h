#pragma once
// The tags that guests give a dish: their labels and the tone of their chips.

#include "app/core/l10n/app_localizations.h"
#include "app/ui/chip_tone.h"

#include <QString>

namespace corvel {

// The label of a tag in the text object's language; a tag outside the table is "Other reason".
QString dishTagLabel(const AppLocalizations& l10n, const QString& tag);
// success for the praising tags, warning for the complaints, destructive for WRONG_OPTION, neutral
// for any other tag.
ChipTone dishTagTone(const QString& tag);

}  // namespace corvel
