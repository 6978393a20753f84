/*
 * Loads the task board for the signed-in staff member and publishes it as an auto-disposing
 * provider, which the loader ties to the session through keepForSession().
 */
#include "app/features/requests/task_board_provider.h"

#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/requests/requests_providers.h"
#include "app/features/requests/task_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<TaskBoard> loadTaskBoard(platform::Ref ref) {
  keepForSession(ref, taskBoardProvider);
  const CurrentStaff current = ref.watch(currentStaffProvider);
  // With nobody signed in the result is an empty board, not an error, and no request is made.
  if (!current.staff) co_return emptyTaskBoard;
  const std::shared_ptr<TaskRepository> repository = ref.read(taskRepositoryProvider);
  co_return co_await repository->fetchTaskBoard();
}

const platform::FutureProvider<TaskBoard> taskBoardProvider{
    loadTaskBoard, {.name = QStringLiteral("taskBoardProvider"), .autoDispose = true}};

}  // namespace corvel
