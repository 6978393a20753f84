/*
 * Puts a wait into words by picking a localized template for its size and filling in the counts.
 */
#include "app/core/errors/wait_duration_text.h"

#include "app/core/errors/error_texts.h"

namespace corvel {

QString waitDurationText(const AppLocalizations& l10n, qint64 seconds) {
  namespace texts = errors::texts;
  const qint64 s = qMax<qint64>(seconds, 0);
  if (s < 60) return l10n.text(texts::seconds).arg(s);
  if (s < 3600) {
    const qint64 m = s / 60;
    const qint64 r = s % 60;
    return r == 0 ? l10n.text(texts::minutes).arg(m) : l10n.text(texts::minutesSeconds).arg(m).arg(r);
  }
  qint64 h = s / 3600;
  // Rounding up can reach 60, which is carried into the hour: 7199 gives (3599 + 59) / 60 = 60, so
  // 2 hours.
  qint64 m = ((s % 3600) + 59) / 60;
  if (m == 60) {
    h += 1;
    m = 0;
  }
  return m == 0 ? l10n.text(texts::hours).arg(h) : l10n.text(texts::hoursMinutes).arg(h).arg(m);
}

}  // namespace corvel
