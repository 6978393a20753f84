/*
 * Builds the pay line piece by piece: the amount, then the unit, then the note for a position's
 * rate.
 */
#include "app/features/account/pay_rate_text.h"

#include "app/core/format/money_format.h"
#include "app/features/account/join_store_texts.h"

namespace corvel {

// The match is exact: "hour" in small letters gets no unit.
QString payUnitLabel(const QString& salaryMode, const AppLocalizations& l10n) {
  if (salaryMode == QLatin1String("HOUR")) return l10n.text(join_texts::perHour);
  if (salaryMode == QLatin1String("SHIFT")) return l10n.text(join_texts::perShift);
  if (salaryMode == QLatin1String("DAY")) return l10n.text(join_texts::perWorkDay);
  if (salaryMode == QLatin1String("MONTH")) return l10n.text(join_texts::perMonth);
  return {};
}

// Only a missing rate gives the "not set" text; a rate of 0 is formatted like any other.
QString payRateText(const InvitePreview& preview, const AppLocalizations& l10n) {
  if (!preview.salaryRate) return l10n.text(join_texts::rateNotSet);
  QString text = formatSignedAmount(*preview.salaryRate);
  const QString unit = payUnitLabel(preview.salaryMode, l10n);
  if (!unit.isEmpty()) text += QLatin1Char(' ') + unit;
  if (preview.salaryFromPosition) text += l10n.text(join_texts::positionRate);
  return text;
}

}  // namespace corvel
