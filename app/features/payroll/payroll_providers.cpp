/*
 * Connects the page to the server: payslipsProvider runs loadPayslips, which takes the repository
 * from payslipRepositoryProvider and awaits its one request.
 */
#include "app/features/payroll/payroll_providers.h"

#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/payroll/payslip_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<Payslip>> loadPayslips(platform::Ref ref) {
  // The provider is auto-disposed, so this call, made before the first suspension, is what keeps
  // the payslips for the session.
  keepForSession(ref, payslipsProvider);
  // The shared pointer lives in the coroutine frame, so the repository stays alive while the
  // request is pending.
  const std::shared_ptr<PayslipRepository> repository = ref.read(payslipRepositoryProvider);
  co_return co_await repository->fetchPayslips();
}

const platform::FutureProvider<QList<Payslip>> payslipsProvider{
    loadPayslips, {.name = QStringLiteral("payslipsProvider"), .autoDispose = true}};

std::shared_ptr<PayslipRepository> buildPayslipRepository(platform::Ref ref) {
  return std::make_shared<HttpPayslipRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<PayslipRepository>> payslipRepositoryProvider{
    buildPayslipRepository, {.name = QStringLiteral("payslipRepositoryProvider")}};

}  // namespace corvel
