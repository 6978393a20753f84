/*
 * Derives display texts from a payslip without changing it. payslipPeriodLabel tries the date
 * range first, then month and year, then the work units, so it gives a text even when the period
 * is unknown. The range depends on payslipDateOf reading both ends, and the work units depend on
 * the salary mode. The language affects the wording and the decimal mark, while dates keep the
 * day-first form in both.
 */
#include "app/features/payroll/payslip_format.h"

#include "app/core/errors/try_parse_date_time.h"
#include "app/features/payroll/payroll_texts.h"

namespace corvel {
namespace {

// Minutes as hours with one decimal, rounded half up in whole tenths (no binary fraction ever
// decides the digit): 450 → "7.5", 125 → "2.1", 9 → "0.2".
QString payslipHoursText(qint64 minutes, bool decimalComma) {
  // The sign is set aside so that rounding works on the size alone: -450 gives "-7.5", just as 450
  // gives "7.5".
  const bool negative = minutes < 0;
  // A tenth of an hour is 6 minutes; adding 30, half the divisor, before dividing by 60 rounds to
  // the nearest: 125 gives 1280 / 60 = 21, read as 2.1.
  const qint64 tenths = ((negative ? -minutes : minutes) * 10 + 30) / 60;
  QString text = QString::number(tenths / 10) + (decimalComma ? QLatin1Char(',') : QLatin1Char('.')) +
                 QString::number(tenths % 10);
  // A small negative that rounds to zero shows no minus: -2 gives 50 / 60 = 0, so "0.0".
  if (negative && tenths != 0) text.prepend(QLatin1Char('-'));
  return text;
}

}  // namespace

// Any other mode, an unknown one included, is shown in hours.
bool countsWorkDays(const Payslip& payslip) {
  return payslip.salaryMode == QLatin1String("DAY") || payslip.salaryMode == QLatin1String("MONTH");
}

QString payslipWorkUnitsText(const AppLocalizations& l10n, const Payslip& payslip) {
  if (countsWorkDays(payslip)) return QString::number(payslip.daysWorked) + l10n.text(payroll_texts::daysWorked);
  return payslipHoursText(payslip.minutesWorked, l10n.localeName().startsWith(QLatin1String("vi"))) +
         l10n.text(payroll_texts::hoursWorked);
}

// Cutting off the time also drops any zone, so "2024-05-01T20:00:00Z" stays on 1 May wherever it
// is read.
std::optional<QDate> payslipDateOf(const QString& periodText) {
  if (periodText.size() < 10) return std::nullopt;
  // A date alone reads as local midnight: its calendar date is the one written.
  const std::optional<QDateTime> parsed = tryParseDateTime(periodText.left(10));
  if (!parsed) return std::nullopt;
  return parsed->date();
}

std::optional<QString> payslipRangeText(const Payslip& payslip) {
  const std::optional<QDate> start = payslipDateOf(payslip.periodStart);
  const std::optional<QDate> end = payslipDateOf(payslip.periodEnd);
  if (!start || !end) return std::nullopt;
  const QString endText = end->toString(QStringLiteral("dd/MM/yyyy"));
  const QChar dash(0x2013);
  // The start leaves out what it shares with the end. The month test needs the year test too, or
  // May 2023 to May 2024 would look like a single month.
  if (start->year() == end->year() && start->month() == end->month())
    return start->toString(QStringLiteral("dd")) + dash + endText;
  if (start->year() == end->year()) return start->toString(QStringLiteral("dd/MM")) + dash + endText;
  return start->toString(QStringLiteral("dd/MM/yyyy")) + dash + endText;
}

QString payslipPeriodLabel(const AppLocalizations& l10n, const Payslip& payslip) {
  if (const std::optional<QString> range = payslipRangeText(payslip)) return l10n.text(payroll_texts::period) + *range;
  // Zero means the number was not sent, so both must be above it; month 5 of 2024 is padded to
  // "05/2024".
  if (payslip.periodMonth > 0 && payslip.periodYear > 0) {
    return l10n.text(payroll_texts::period) +
           QStringLiteral("%1/%2").arg(payslip.periodMonth, 2, 10, QLatin1Char('0')).arg(payslip.periodYear);
  }
  return payslipWorkUnitsText(l10n, payslip);
}

}  // namespace corvel
