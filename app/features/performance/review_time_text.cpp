/*
 * Words a moment relative to today, and finds the clock that tells which day today is.
 */
#include "app/auth/session_time.h"
#include "app/features/performance/review_time_text.h"

#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

constexpr TextPair reviewTodaySuffix{" hôm nay", " today"};
constexpr TextPair reviewYesterday{"Hôm qua", "Yesterday"};

}  // namespace

QString reviewTimeText(const AppLocalizations& l10n, const QDateTime& instant, const platform::Clock& clock) {
  // Both dates must be local before they are compared: at UTC+7, 18:30 UTC is already 01:30 of the
  // next day.
  const QDateTime local = instant.toLocalTime();
  const QDate today = clock.now().toLocalTime().date();
  const QDate day = local.date();
  if (day == today) return local.toString(QStringLiteral("HH:mm")) + l10n.text(reviewTodaySuffix);
  if (day == today.addDays(-1)) return l10n.text(reviewYesterday);
  // A day later than today also ends here, as a full date.
  return local.toString(QStringLiteral("dd/MM/yyyy"));
}

const platform::Clock& deviceClockOf(const QWidget* view) { return sessionTimeOf(view).clock; }

}  // namespace corvel
