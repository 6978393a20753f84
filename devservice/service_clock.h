#pragma once
// The time the demo data lives in: the seed's dates and every time a route writes into the data or
// compares with it read it here. The machine's time unless fixed (a test that pictures screens
// fixes it so that each run shows the same ages and days). The sessions' tokens keep to the
// machine's time, as the app that checks them does.

#include <QDateTime>

namespace corvel::devservice {

// The current local time of the demo data.
QDateTime serviceNow();
// Fixes serviceNow() at `now`; an invalid time gives the machine's time again.
void setServiceNow(const QDateTime& now);

}  // namespace corvel::devservice
