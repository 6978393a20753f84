#include "app/core/format/number_format.h"

#include "app/core/l10n/app_localizations.h"

#include <QLocale>
#include <cmath>

namespace corvel {

QString formatOneDecimal(const QWidget* view, double value) {
  // Round in tenths, halves away from zero, so that 4.35 reads 4.4 as it was meant (its double is
  // a hair below 4.35); adding 0.0 turns a negative zero into 0.0.
  const double tenths = std::round(value * 10);
  const double rounded = std::isfinite(tenths) ? tenths / 10 + 0.0 : value;
  QString text = QLocale::c().toString(rounded, 'f', 1);
  if (l10nOf(view).isVietnamese()) text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

}  // namespace corvel
