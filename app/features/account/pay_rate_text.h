#pragma once
// The pay line of an invite: the rate with its unit, or the text for a store that set none.

#include "app/auth/invite_preview.h"
#include "app/core/l10n/app_localizations.h"

#include <QString>

namespace corvel {

// "per hour", "per shift", "per work day", "per month"; empty for any other mode.
QString payUnitLabel(const QString& salaryMode, const AppLocalizations& l10n);
// "25.000 per hour (the position's rate)"; the unit and the space before it are left out when the
// mode has no unit.
QString payRateText(const InvitePreview& preview, const AppLocalizations& l10n);

}  // namespace corvel
