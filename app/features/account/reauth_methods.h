#pragma once
// The ways a person confirms the deletion of their account, and what a refused confirmation says.

#include "app/core/l10n/app_localizations.h"
#include "app/features/account/platform_account.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace corvel {

// The account's methods that the app knows ("password", "google", "apple"), in the server's order.
QStringList availableReauthMethods(const PlatformAccount& account);
// Those this desktop app offers: without "apple".
QStringList offeredReauthMethods(const PlatformAccount& account);

// The text of a refused confirmation (401) by the server's code.
QString reauthRejectedText(const std::optional<QString>& code, const AppLocalizations& l10n);

}  // namespace corvel
