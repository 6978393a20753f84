/*
 * Words ages and durations from localized templates, and works out when an age text next changes;
 * that delay relies on the same one-second and one-minute steps as the text, so the two must
 * change together.
 */
#include "app/core/format/duration_format.h"

#include "app/core/format/date_format.h"
#include "app/core/startup/app_clock.h"

namespace corvel {
namespace {

constexpr TextPair hoursMinutesAge{"%1 giờ %2 phút", "%1h %2m"};
constexpr TextPair minutesAge{"%1 phút", "%1 min"};
constexpr TextPair secondsAge{"%1 giây", "%1s"};

constexpr TextPair noDuration{"0g", "0h"};
constexpr TextPair minutesShort{"%1p", "%1m"};
constexpr TextPair hoursShort{"%1g", "%1h"};
constexpr TextPair hoursMinutesShort{"%1g%2", "%1h%2"};

}  // namespace

QString orderAgeText(const AppLocalizations& l10n, const QDateTime& since) {
  return orderAgeText(l10n, since, appClock());
}

QString orderAgeText(const AppLocalizations& l10n, const QDateTime& since, const QDateTime& now) {
  // An invalid time makes msecsTo return 0, which reads as 0 seconds.
  const qint64 seconds = qMax<qint64>(0, since.msecsTo(now) / 1000);
  if (seconds >= 3600) {
    return l10n.text(hoursMinutesAge).arg(seconds / 3600).arg(seconds % 3600 / 60);
  }
  if (seconds >= 60) return l10n.text(minutesAge).arg(seconds / 60);
  return l10n.text(secondsAge).arg(seconds);
}

qint64 msUntilOrderAgeChanges(const QDateTime& since, const QDateTime& now) {
  if (!since.isValid()) return -1;
  const qint64 age = since.msecsTo(now);
  // Covers a future `since` as well: an age of -500 gives 1500.
  if (age < 1000) return 1000 - age;  // "0 s" until a whole second has passed
  const qint64 step = age < 60'000 ? 1000 : 60'000;
  // Age 61500 has step 60000, so 2 * 60000 - 61500 = 58500. Exactly on a boundary a full step
  // remains, so the result is above 0.
  return (age / step + 1) * step - age;
}

QString formatMinutesShort(const AppLocalizations& l10n, int minutes) {
  if (minutes <= 0) return l10n.text(noDuration);
  if (minutes < 60) return l10n.text(minutesShort).arg(minutes);
  if (minutes % 60 == 0) return l10n.text(hoursShort).arg(minutes / 60);
  return l10n.text(hoursMinutesShort).arg(minutes / 60).arg(pad2(minutes % 60));
}

}  // namespace corvel
