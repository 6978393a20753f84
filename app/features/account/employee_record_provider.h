#pragma once
// The employee record of the signed-in staff member at the current workplace, in its least form:
// none yet.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace corvel {

struct EmployeeRecord {
  QString positionName;
  friend bool operator==(const EmployeeRecord&, const EmployeeRecord&) = default;
};

[[nodiscard]] QCoro::Task<std::optional<EmployeeRecord>> loadEmployeeRecord(platform::Ref ref);
extern const platform::FutureProvider<std::optional<EmployeeRecord>> employeeRecordProvider;

}  // namespace corvel
