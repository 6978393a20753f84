#pragma once
// The employee record of the signed-in staff member at the current workplace (none when the store
// has made none, while nobody is signed in and while a workplace switch runs), kept for the
// session.

#include "app/features/account/employee_record.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <optional>

namespace corvel {

[[nodiscard]] QCoro::Task<std::optional<EmployeeRecord>> loadEmployeeRecord(platform::Ref ref);
extern const platform::FutureProvider<std::optional<EmployeeRecord>> employeeRecordProvider;

}  // namespace corvel
