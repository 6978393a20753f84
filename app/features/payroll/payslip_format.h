#pragma once
// The texts derived from a payslip: its work units, its date range and the label of its period.

#include "app/core/l10n/app_localizations.h"
#include "app/features/payroll/payslip.h"

#include <QDate>
#include <QString>
#include <optional>

namespace corvel {

// Paid by the day or the month ("DAY", "MONTH") rather than by the hour.
bool countsWorkDays(const Payslip& payslip);
// "22 days worked", or the hours with one decimal (rounded; "," in Vietnamese): "7.5 hours worked".
QString payslipWorkUnitsText(const AppLocalizations& l10n, const Payslip& payslip);
// The date of a period text: its first 10 characters as a date; none when shorter or unreadable.
std::optional<QDate> payslipDateOf(const QString& periodText);
// "01–31/05/2024", "26/04–25/05/2024" or "26/12/2023–25/01/2024"; none unless both ends are dates.
std::optional<QString> payslipRangeText(const Payslip& payslip);
// "Period " and the range, else "Period MM/yyyy" when month and year are known, else the work units.
QString payslipPeriodLabel(const AppLocalizations& l10n, const Payslip& payslip);

}  // namespace corvel
