#include "app/features/payroll/payslip_repository.h"

#include "app/core/json/json_reader.h"
#include "app/core/net/api_client_provider.h"

namespace corvel {

QList<Payslip> parsePayslipsReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("payslips reply"), &Payslip::fromJson, true);
}

QCoro::Task<QList<Payslip>> HttpPayslipRepository::fetchPayslips() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/payslips"));
  co_return parsePayslipsReply(reply.body);
}

std::shared_ptr<PayslipRepository> buildPayslipRepository(platform::Ref ref) {
  return std::make_shared<HttpPayslipRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<PayslipRepository>> payslipRepositoryProvider{
    buildPayslipRepository, {.name = QStringLiteral("payslipRepositoryProvider")}};

}  // namespace corvel
