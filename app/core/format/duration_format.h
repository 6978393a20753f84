#pragma once
// Elapsed times and durations in the text object's language.

#include "app/core/l10n/app_localizations.h"

#include <QDateTime>
#include <QString>

namespace corvel {

// The time from `since` to the app clock's now (app_clock.h), in whole units (truncated): from one hour
// "3 giờ 5 phút" / "3h 5m", from one minute "5 phút" / "5 min", else "59 giây" / "59s". A time in
// the future counts as 0 seconds.
QString orderAgeText(const AppLocalizations& l10n, const QDateTime& since);
// The same from `since` to `now`.
QString orderAgeText(const AppLocalizations& l10n, const QDateTime& since, const QDateTime& now);
// How long after `now` orderAgeText reads otherwise: to the next second in the first minute, to
// the next minute after it. -1 for an invalid `since` (its text never changes).
qint64 msUntilOrderAgeChanges(const QDateTime& since, const QDateTime& now);

// 0 or less "0g" / "0h"; under an hour "45p" / "45m"; whole hours "2g" / "2h"; else "1g05" / "1h05".
QString formatMinutesShort(const AppLocalizations& l10n, int minutes);

}  // namespace corvel
