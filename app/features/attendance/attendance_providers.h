#pragma once
// The attendance room's providers: the repository, the status of the signed-in staff member and
// the records of a range.

#include "app/features/attendance/attendance_repository.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <memory>

namespace corvel {

std::shared_ptr<AttendanceRepository> buildAttendanceRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<AttendanceRepository>> attendanceRepositoryProvider;

// The status of the signed-in staff member, kept for the container's life and reloaded when the
// staff id changes; notSignedInAttendance while nobody is signed in (no request then).
[[nodiscard]] QCoro::Task<AttendanceStatus> loadAttendanceStatus(platform::Ref ref);
extern const platform::FutureProvider<AttendanceStatus> attendanceStatusProvider;
// Not on shift, no open record, no shifts to claim.
extern const AttendanceStatus notSignedInAttendance;

// The records of a range keyed by from, "|" and to; a key without "|" fails with
// std::invalid_argument.
[[nodiscard]] QCoro::Task<QList<AttendanceRecord>> loadAttendanceHistory(platform::Ref ref, QString key);
extern const platform::FutureProviderFamily<QList<AttendanceRecord>, QString> attendanceHistoryProvider;

}  // namespace corvel
