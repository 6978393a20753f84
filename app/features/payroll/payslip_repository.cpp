/*
 * Fetches the payslips with one GET and parses the body; a failure in either step passes through
 * the coroutine to whoever awaits it.
 */
#include "app/features/payroll/payslip_repository.h"

#include "app/core/json/json_reader.h"

namespace corvel {

QList<Payslip> parsePayslipsReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("payslips reply"), &Payslip::fromJson, true);
}

QCoro::Task<QList<Payslip>> HttpPayslipRepository::fetchPayslips() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/payslips"));
  co_return parsePayslipsReply(reply.body);
}

}  // namespace corvel
