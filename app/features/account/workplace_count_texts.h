#pragma once
// The whole-account deletion's wordings by the number of workplaces it ends: 0, exactly 1, or N.

#include "app/core/l10n/app_localizations.h"

#include <QString>

namespace corvel {

// The warning bar of the form.
QString workplaceCountBarText(int workplaceCount, const AppLocalizations& l10n);
// The body of the confirmation.
QString deleteAccountConfirmBody(int workplaceCount, const AppLocalizations& l10n);

}  // namespace corvel
