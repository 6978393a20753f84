/*
 * Defines how attendance data is loaded and cached. Both loaders get the repository from its
 * provider and hold it in a shared pointer, so it stays alive while the request is awaited. They
 * register themselves with keepForSession before any request starts.
 */
#include "app/features/attendance/attendance_providers.h"

#include "app/auth/session_state.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/attendance/attendance_repository.h"
#include "platform/reactive/provider_container.h"

#include <stdexcept>

namespace corvel {

// Watching the client means that a changed client leads to a new repository.
std::shared_ptr<AttendanceRepository> buildAttendanceRepository(platform::Ref ref) {
  return std::make_shared<HttpAttendanceRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<AttendanceRepository>> attendanceRepositoryProvider{
    buildAttendanceRepository, {.name = QStringLiteral("attendanceRepositoryProvider")}};

const AttendanceStatus notSignedInAttendance{};

QCoro::Task<AttendanceStatus> loadAttendanceStatus(platform::Ref ref) {
  keepForSession(ref, attendanceStatusProvider);
  // The staff id is watched, so signing in or switching staff runs this again, while the
  // repository is only read and does not trigger a reload.
  if (!ref.watch(currentStaffIdProvider)) co_return notSignedInAttendance;
  const std::shared_ptr<AttendanceRepository> repository = ref.read(attendanceRepositoryProvider);
  co_return co_await repository->fetchStatus();
}

const platform::FutureProvider<AttendanceStatus> attendanceStatusProvider{
    loadAttendanceStatus, {.name = QStringLiteral("attendanceStatusProvider")}};

QCoro::Task<QList<AttendanceRecord>> loadAttendanceHistory(platform::Ref ref, QString key) {
  keepForSession(ref, attendanceHistoryProvider(key));
  // Splits at the first bar: "2024-02-01|2024-02-29" has it at index 10, which gives both dates
  // without it.
  const qsizetype bar = key.indexOf(QLatin1Char('|'));
  if (bar < 0) throw std::invalid_argument("an attendance history key needs from|to: " + key.toStdString());
  const std::shared_ptr<AttendanceRepository> repository = ref.read(attendanceRepositoryProvider);
  co_return co_await repository->fetchHistory(key.left(bar), key.mid(bar + 1));
}

const platform::FutureProviderFamily<QList<AttendanceRecord>, QString> attendanceHistoryProvider{
    loadAttendanceHistory, {.name = QStringLiteral("attendanceHistoryProvider")}};

}  // namespace corvel
