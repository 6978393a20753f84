/*
 * Loads one week of assignments per key: the Monday passed in gives both ends of the date range,
 * and the repository does the request.
 */
#include "app/features/shifts/week_assignments_provider.h"

#include "app/core/format/date_format.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/shifts/shift_repository.h"
#include "app/features/shifts/shifts_providers.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<ShiftAssignment>> loadWeekAssignments(platform::Ref ref, QDateTime monday) {
  // The key must be this call's own monday, so that the call concerns this week's entry and no
  // other.
  keepForSession(ref, weekAssignmentsProvider(monday));
  // Monday the 5th asks for the 5th to the 11th.
  const QString from = dateKey(monday);
  // Calendar days, so a change of daylight-saving time inside the week moves nothing.
  const QString to = dateKey(monday.addDays(6));
  const std::shared_ptr<ShiftRepository> repository = ref.read(shiftRepositoryProvider);
  co_return co_await repository->fetchAssignments(from, to);
}

const platform::FutureProviderFamily<QList<ShiftAssignment>, QDateTime> weekAssignmentsProvider{
    loadWeekAssignments, {.name = QStringLiteral("weekAssignmentsProvider"), .autoDispose = true}};

}  // namespace corvel
