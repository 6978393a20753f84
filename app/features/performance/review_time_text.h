#pragma once
// When a rating was given, in a few words.

#include "app/core/l10n/app_localizations.h"
#include "platform/async/clock.h"

#include <QDateTime>
#include <QString>

class QWidget;

namespace corvel {

// By the local date of the instant against today's local date on `clock`: "HH:mm today" (vi
// "HH:mm hôm nay"), "Yesterday" (vi "Hôm qua") for the day before, else "dd/MM/yyyy".
QString reviewTimeText(const AppLocalizations& l10n, const QDateTime& instant, const platform::Clock& clock);

// The device clock of the view's provider scope; the system clock outside one.
const platform::Clock& deviceClockOf(const QWidget* view);

}  // namespace corvel
