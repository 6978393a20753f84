/*
 * Writes day counts and date ranges as short texts, and picks one balance out of a list. The
 * functions share no state and work on their arguments alone. Input they cannot use gives a
 * fallback text or nullopt, not an error.
 */
#include "app/features/leave/leave_format.h"

#include "app/core/errors/try_parse_date_time.h"

#include <QLocale>
#include <cmath>

namespace corvel {

QString formatDayCount(double days) {
  // The finite and size checks guard the cast below, which is undefined for a double outside the
  // range of qint64.
  if (std::isfinite(days) && days == std::trunc(days) && std::abs(days) < 1e15) {
    return QString::number(static_cast<qint64>(days));
  }
  return QString::number(days, 'f', QLocale::FloatingPointShortest);
}

QString leaveDateRangeText(const QString& fromDate, const QString& toDate) {
  const std::optional<QDateTime> from = tryParseDateTime(fromDate);
  if (!from) return fromDate;
  const QDate first = from->date();
  const QString firstText = first.toString(QStringLiteral("dd/MM"));
  const std::optional<QDateTime> to = tryParseDateTime(toDate);
  if (!to) return firstText;
  const QDate last = to->date();
  if (last == first) return firstText;
  const QString lastText = last.toString(QStringLiteral("dd/MM"));
  // The year counts too: without it, 03/03/2024 to 05/03/2025 would read as the three days
  // "03–05/03".
  if (last.year() == first.year() && last.month() == first.month()) {
    return first.toString(QStringLiteral("dd")) + QStringLiteral("–") + lastText;
  }
  return firstText + QStringLiteral("–") + lastText;
}

std::optional<LeaveBalance> featuredLeaveBalance(const QList<LeaveBalance>& balances) {
  if (balances.isEmpty()) return std::nullopt;
  for (const LeaveBalance& balance : balances) {
    if (balance.isLimited()) return balance;
  }
  return balances.first();
}

std::optional<LeaveBalance> leaveBalanceForType(const QList<LeaveBalance>& balances, const LeaveType& type) {
  // The whole list is searched by id before any name is tried, so an id match wins over an earlier
  // balance that only shares the name.
  for (const LeaveBalance& balance : balances) {
    if (!balance.typeId.isEmpty() && balance.typeId == type.id) return balance;
  }
  for (const LeaveBalance& balance : balances) {
    if (balance.typeName == type.name) return balance;
  }
  return std::nullopt;
}

}  // namespace corvel
