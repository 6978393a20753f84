#pragma once
// The app's clock: the current local time for the parts of the app that read "now" through it (the
// system notices, the home dashboard and its refresh, the shift and attendance views). It is the
// system clock unless a test puts another one in (platform::ScopedAppClock).

#include "platform/async/clock.h"

#include <QDateTime>

namespace corvel {

inline QDateTime appClock() { return platform::appClock(); }

}  // namespace corvel
