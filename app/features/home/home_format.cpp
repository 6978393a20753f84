/*
 * Words a worked time and picks a greeting by hour: before 11 is morning, 11 to 17 afternoon,
 * later evening.
 */
#include "app/features/home/home_format.h"

#include "app/core/format/date_format.h"
#include "app/features/home/home_texts.h"

namespace corvel {

QString workedTimeText(const AppLocalizations& l10n, int minutes) {
  if (minutes < 1) return QString::fromUtf8(home_texts::noValue);
  if (minutes < 60) return QString::number(minutes) + l10n.text(home_texts::minutesUnit);
  // 125 minutes give 2, the hours unit, then 05.
  return QString::number(minutes / 60) + l10n.text(home_texts::hoursUnit) + pad2(minutes % 60);
}

QString greetingForHour(const AppLocalizations& l10n, int hour) {
  if (hour < 11) return l10n.text(home_texts::morning);
  if (hour < 18) return l10n.text(home_texts::afternoon);
  return l10n.text(home_texts::evening);
}

}  // namespace corvel
