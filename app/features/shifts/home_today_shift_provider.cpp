/*
 * Loads the assignments of yesterday and today once per build and reduces them to the one
 * pickCurrentShift chooses. The provider at the end runs loadHomeTodayShift, which does all its
 * work with `ref` before the wait on the repository.
 */
#include "app/features/shifts/home_today_shift_provider.h"

#include "app/core/format/date_format.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/core/startup/app_clock.h"
#include "app/features/shifts/current_shift.h"
#include "app/features/shifts/shift_repository.h"
#include "app/features/shifts/shifts_providers.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<std::optional<ShiftAssignment>> loadHomeTodayShift(platform::Ref ref) {
  keepForSession(ref, homeTodayShiftProvider);
  // Read once, so the fetched range and the pick after the wait use the same moment.
  const QDateTime now = appClock();
  const std::shared_ptr<ShiftRepository> repository = ref.read(shiftRepositoryProvider);
  // Yesterday is included because an overnight shift is filed under the day it starts: at 02:00 a
  // 22:00–06:00 shift is found only there.
  QCoro::Task<QList<ShiftAssignment>> fetching =
      repository->fetchAssignments(formatIsoDate(now.addDays(-1)), formatIsoDate(now));
  const QList<ShiftAssignment> assignments = co_await std::move(fetching);
  const std::optional<CurrentShiftWindow> current = pickCurrentShift(assignments, now);
  if (!current) co_return std::nullopt;
  co_return current->assignment;
}

const platform::FutureProvider<std::optional<ShiftAssignment>> homeTodayShiftProvider{
    loadHomeTodayShift, {.name = QStringLiteral("homeTodayShiftProvider"), .autoDispose = true}};

}  // namespace corvel
