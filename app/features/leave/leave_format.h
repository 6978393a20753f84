#pragma once
// How the leave screens write days and date ranges, and which balance they show.

#include "app/features/leave/leave_request.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvel {

// "2" for 2.0, "1.5", "0.25": the shortest decimal text with a point, in every language.
QString formatDayCount(double days);

// "03–05/03", "30/03–02/04", "03/03" for one day; the from text unchanged when it is no date.
QString leaveDateRangeText(const QString& fromDate, const QString& toDate);

// The first limited balance, else the first; none for none.
std::optional<LeaveBalance> featuredLeaveBalance(const QList<LeaveBalance>& balances);

// The balance of the type by its id (when the balance has one), else by its name.
std::optional<LeaveBalance> leaveBalanceForType(const QList<LeaveBalance>& balances, const LeaveType& type);

}  // namespace corvel
