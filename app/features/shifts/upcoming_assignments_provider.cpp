/*
 * Serves the reactive layer a list of assignments that is open at the far end. The loader asks for
 * the staff id first, works out the start day from the app clock and hands the request to the
 * repository.
 */
#include "app/features/shifts/upcoming_assignments_provider.h"

#include "app/auth/session_state.h"
#include "app/core/format/date_format.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/core/startup/app_clock.h"
#include "app/features/shifts/shift_repository.h"
#include "app/features/shifts/shifts_providers.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<ShiftAssignment>> loadUpcomingAssignments(platform::Ref ref) {
  keepForSession(ref, upcomingAssignmentsProvider);
  if (!ref.watch(currentStaffIdProvider)) co_return QList<ShiftAssignment>{};
  // At 09:00 on the 10th this gives the 9th, so a shift that began yesterday evening and runs past
  // midnight is still in the list.
  const QString from = dateKey(appClock().addSecs(-24 * 60 * 60));
  const std::shared_ptr<ShiftRepository> repository = ref.read(shiftRepositoryProvider);
  co_return co_await repository->fetchAssignments(from, std::nullopt);
}

const platform::FutureProvider<QList<ShiftAssignment>> upcomingAssignmentsProvider{
    loadUpcomingAssignments, {.name = QStringLiteral("upcomingAssignmentsProvider")}};

}  // namespace corvel
