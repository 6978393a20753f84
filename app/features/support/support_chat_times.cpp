/*
 * Turns time stamps into what the chat shows, with "now" passed in by the caller rather than read
 * from the clock.
 */
#include "app/features/support/support_chat_times.h"

#include <algorithm>
#include <cmath>

namespace corvel {

namespace {
constexpr int supportHistoryDays = 7;
constexpr double supportMinutesPerDay = 1440;
}  // namespace

int purgeDaysLeft(const SupportSession& session, const QDateTime& now) {
  if (!session.resolvedAt) return supportHistoryDays;
  // Whole minutes, cut toward zero.
  const qint64 minutes = session.resolvedAt->secsTo(now) / 60;
  // Resolved 1500 minutes ago: 7 − 1.04 = 5.96, rounded up to 6. After 8 days the result is −1,
  // which the next line lifts to 0.
  const double days = std::ceil(supportHistoryDays - static_cast<double>(minutes) / supportMinutesPerDay);
  return std::max(0, static_cast<int>(days));
}

QString supportMessageTime(const QDateTime& createdAt, const QDateTime& now) {
  const QDateTime local = createdAt.toLocalTime();
  const bool today = local.date() == now.toLocalTime().date();
  return local.toString(today ? QStringLiteral("HH:mm") : QStringLiteral("dd/MM HH:mm"));
}

}  // namespace corvel
