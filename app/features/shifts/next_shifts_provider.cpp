/*
 * Loads the next shifts through the repository and offers them as an auto-disposing provider that
 * is held for the session.
 */
#include "app/features/shifts/next_shifts_provider.h"

#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/shifts/shift_repository.h"
#include "app/features/shifts/shifts_providers.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<NextShift>> loadNextShifts(platform::Ref ref) {
  keepForSession(ref, nextShiftsProvider);
  // The staff id is watched, so its change reloads the list; the repository is only read, and the
  // local pointer keeps it alive during the request.
  if (!ref.watch(currentStaffIdProvider)) co_return QList<NextShift>{};
  const std::shared_ptr<ShiftRepository> repository = ref.read(shiftRepositoryProvider);
  co_return co_await repository->fetchNextShifts();
}

const platform::FutureProvider<QList<NextShift>> nextShiftsProvider{
    loadNextShifts, {.name = QStringLiteral("nextShiftsProvider"), .autoDispose = true}};

}  // namespace corvel
