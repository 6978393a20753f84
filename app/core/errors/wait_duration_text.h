#pragma once
// A wait in words, for rate-limit messages.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <QtGlobal>

namespace corvel {

// Below a minute "45 giây" / "45 s"; below an hour "2 phút" / "2 min" or "1 phút 30 giây" /
// "1 min 30 s"; from an hour "2 giờ" / "2 h" or "1 giờ 1 phút" / "1 h 1 min", the minutes
// rounded up (7199 s is "2 h"). A negative wait counts as 0.
QString waitDurationText(const AppLocalizations& l10n, qint64 seconds);

}  // namespace corvel
