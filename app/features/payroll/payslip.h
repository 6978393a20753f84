#pragma once
// A payslip of the signed-in staff member: one pay period that the owner has locked, with its
// work, its amounts and its lines. The client only reads it.

#include <QList>
#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

struct PayslipLine {
  QString label;
  QString kind = QStringLiteral("EARNING");  // "EARNING" or "DEDUCTION"
  qint64 amount = 0;                         // đồng

  bool isDeduction() const { return kind == QLatin1String("DEDUCTION"); }
  static PayslipLine fromJson(const nlohmann::json& json);
  friend bool operator==(const PayslipLine&, const PayslipLine&) = default;
};

struct Payslip {
  QString id;
  qint64 minutesWorked = 0;
  qint64 daysWorked = 0;
  QString salaryMode = QStringLiteral("HOUR");  // "HOUR", "DAY" or "MONTH"
  qint64 gross = 0;                             // đồng
  qint64 net = 0;                               // đồng
  QList<PayslipLine> lines;                     // in the order sent
  qint64 periodMonth = 0;                       // 1 to 12; 0 when not sent
  qint64 periodYear = 0;
  QString periodStart;  // "yyyy-MM-dd", possibly followed by a time
  QString periodEnd;

  // Numbers are whole numbers with the fraction dropped; a value of the wrong kind anywhere (a
  // text for a number, a line that is not an object) fails with JsonFormatError. "period_month"
  // and "period_year" fall back to "month" and "year"; "deductions" must be a number when present
  // and is not kept.
  static Payslip fromJson(const nlohmann::json& json);
  friend bool operator==(const Payslip&, const Payslip&) = default;
};

}  // namespace corvel
