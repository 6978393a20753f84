#include "app/auth/session_state.h"

#include "app/core/error_hooks/crash_reporter.h"

namespace corvel {

void CurrentStaffNotifier::setCurrentStaff(std::optional<Staff> staff) {
  CurrentStaff next;
  next.generation = state().generation + 1;
  next.staff = std::move(staff);
  const QString crashUser = next.staff ? next.staff->id : QString();
  setState(std::move(next));
  bindCrashReportUser(crashUser);
}

std::optional<QString> buildCurrentStaffId(platform::Ref ref) {
  if (ref.watch(switchingWorkplaceProvider)) return std::nullopt;
  const CurrentStaff current = ref.watch(currentStaffProvider);
  if (!current.staff) return std::nullopt;
  return current.staff->id;
}

}  // namespace corvel
