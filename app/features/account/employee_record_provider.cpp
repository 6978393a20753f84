#include "app/features/account/employee_record_provider.h"

namespace corvel {

QCoro::Task<std::optional<EmployeeRecord>> loadEmployeeRecord(platform::Ref) {
  co_return std::optional<EmployeeRecord>();
}

const platform::FutureProvider<std::optional<EmployeeRecord>> employeeRecordProvider{
    loadEmployeeRecord, {.name = QStringLiteral("employeeRecordProvider"), .autoDispose = true}};

}  // namespace corvel
