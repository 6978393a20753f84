/*
 * Counts after the spaces are gone, so spacing in the input cannot shift the groups.
 */
#include "app/features/account/mask_national_id.h"

#include <QRegularExpression>

namespace corvel {

QString maskNationalId(const QString& text) {
  static const QRegularExpression whitespace(QStringLiteral("\\s+"));
  QString compact = text;
  compact.remove(whitespace);
  if (compact.size() <= 4) return compact;
  const qsizetype hidden = compact.size() - 4;
  QString masked;
  for (qsizetype i = 0; i < hidden; ++i) {
    // For 012345678901, hidden is 8 and only i = 4 adds a space: "•••• •••• 8901".
    if (i > 0 && i % 4 == 0) masked += QLatin1Char(' ');
    masked += QChar(0x2022);
  }
  return masked + QLatin1Char(' ') + compact.right(4);
}

}  // namespace corvel
