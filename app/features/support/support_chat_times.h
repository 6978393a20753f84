#pragma once
// The times the support chat shows, against the device's "now".

#include "app/features/support/support_session.h"

#include <QDateTime>
#include <QString>

namespace corvel {

// The days until a resolved session's history is deleted: 7 for an open session; else
// ceil(7 − whole minutes since the resolve / 1440), at least 0.
int purgeDaysLeft(const SupportSession& session, const QDateTime& now);

// "HH:mm" in local time for a message of today, else "dd/MM HH:mm".
QString supportMessageTime(const QDateTime& createdAt, const QDateTime& now);

}  // namespace corvel
