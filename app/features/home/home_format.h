#pragma once
// The dashboard's small texts: the time worked and the greeting of the hour.

#include "app/core/l10n/app_localizations.h"

#include <QString>

namespace corvel {

// Under a minute "—"; under an hour "45p" / "45m"; else the whole hours, "g" / "h" and the minutes
// as two digits: "2g15" / "2h15".
QString workedTimeText(const AppLocalizations& l10n, int minutes);

// "Good morning," for the hours 0 to 10, "Good afternoon," for 11 to 17, else "Good evening,".
QString greetingForHour(const AppLocalizations& l10n, int hour);

}  // namespace corvel
