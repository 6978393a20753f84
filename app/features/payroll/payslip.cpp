/*
 * Turns the server's JSON into Payslip values field by field through a JsonReader, with
 * Payslip::fromJson calling PayslipLine::fromJson for each entry of "lines".
 */
#include "app/features/payroll/payslip.h"

#include "app/core/json/json_reader.h"

namespace corvel {
namespace {

// The whole number under `key`, or under `fallbackKey` when `key` is missing or null.
qint64 payslipWholeNumberOr(const JsonReader& in, const char* key, const char* fallbackKey) {
  // Presence decides, not the value: a "period_month" of 0 is kept as 0 and "month" is not
  // consulted, while {"month": 5} alone gives 5.
  return in.find(key) ? in.truncatedInteger(key) : in.truncatedInteger(fallbackKey);
}

}  // namespace

PayslipLine PayslipLine::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("PayslipLine"));
  PayslipLine line;
  line.label = in.text("label");
  // The member's own default is the fallback, so a line sent without a kind counts as an earning
  // and the default is written in one place.
  line.kind = in.text("kind", line.kind);
  line.amount = in.truncatedInteger("amount");
  return line;
}

Payslip Payslip::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("Payslip"));
  Payslip payslip;
  payslip.id = in.text("id");
  payslip.minutesWorked = in.truncatedInteger("minutes_worked");
  payslip.daysWorked = in.truncatedInteger("days_worked");
  payslip.salaryMode = in.text("salary_mode", payslip.salaryMode);
  payslip.gross = in.truncatedInteger("gross");
  payslip.net = in.truncatedInteger("net");
  (void)in.optionalReal("deductions");
  payslip.lines = in.list("lines", &PayslipLine::fromJson);
  payslip.periodMonth = payslipWholeNumberOr(in, "period_month", "month");
  payslip.periodYear = payslipWholeNumberOr(in, "period_year", "year");
  payslip.periodStart = in.text("period_start");
  payslip.periodEnd = in.text("period_end");
  return payslip;
}

}  // namespace corvel
