#pragma once
// The signed-in staff member's payslips, in the server's order (the first is the latest), kept for
// the session.

#include "app/features/payroll/payslip.h"
#include "app/features/payroll/payslip_repository.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

[[nodiscard]] QCoro::Task<QList<Payslip>> loadPayslips(platform::Ref ref);
extern const platform::FutureProvider<QList<Payslip>> payslipsProvider;

std::shared_ptr<PayslipRepository> buildPayslipRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<PayslipRepository>> payslipRepositoryProvider;

}  // namespace corvel
