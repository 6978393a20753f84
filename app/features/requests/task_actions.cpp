/*
 * Wraps each write to the task repository so that a board reload follows it. The three methods
 * share one path: copy the members, await the request through attempt(), then let
 * refreshBoardAfterWrite() reload the board and rethrow a failure to the caller.
 */
#include "app/features/requests/task_actions.h"

#include "app/features/requests/requests_providers.h"
#include "app/features/requests/task_board_provider.h"
#include "app/features/requests/task_repository.h"
#include "platform/async/attempt.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>
#include <exception>

namespace corvel {
namespace {

std::shared_ptr<TaskActions> buildTaskActions(platform::Ref ref) {
  // The container ends up in a QPointer, so the actions do not keep it alive.
  return std::make_shared<TaskActions>(ref.watch(taskRepositoryProvider), &ref.container());
}

// Reloads the board whatever came of the write; a failure goes on.
void refreshBoardAfterWrite(const QPointer<platform::ProviderContainer>& container, const std::exception_ptr& failure) {
  if (container) container->refresh(taskBoardProvider);
  // Comes after the refresh because throwing first would skip the reload.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

TaskActions::TaskActions(std::shared_ptr<TaskRepository> repository, QPointer<platform::ProviderContainer> container)
    : repository_(std::move(repository)), container_(std::move(container)) {}

// Each holds the repository and the container in its own frame: nothing of this object is touched
// after the first suspension.
QCoro::Task<> TaskActions::claimTask(QString taskId) {
  const QPointer<platform::ProviderContainer> container = container_;
  const std::shared_ptr<TaskRepository> repository = repository_;
  // attempt() holds a failure as a value; a plain co_await would throw here and leave the board as
  // it was.
  const platform::Attempted<void> sent = co_await platform::attempt(repository->claimTask(std::move(taskId)));
  refreshBoardAfterWrite(container, sent.failure());
}

QCoro::Task<> TaskActions::finishTask(QString taskId, QString note) {
  const QPointer<platform::ProviderContainer> container = container_;
  const std::shared_ptr<TaskRepository> repository = repository_;
  // The note goes on unchanged, an empty one included.
  const platform::Attempted<void> sent =
      co_await platform::attempt(repository->finishTask(std::move(taskId), std::move(note)));
  refreshBoardAfterWrite(container, sent.failure());
}

QCoro::Task<> TaskActions::reportTaskCantDo(QString taskId, QString reason) {
  const QPointer<platform::ProviderContainer> container = container_;
  const std::shared_ptr<TaskRepository> repository = repository_;
  // The reason is not checked here, so a caller that requires one must refuse an empty reason
  // beforehand.
  const platform::Attempted<void> sent =
      co_await platform::attempt(repository->reportTaskCantDo(std::move(taskId), std::move(reason)));
  refreshBoardAfterWrite(container, sent.failure());
}

const platform::Provider<std::shared_ptr<TaskActions>> taskActionsProvider{
    buildTaskActions, {.name = QStringLiteral("taskActionsProvider")}};

}  // namespace corvel
