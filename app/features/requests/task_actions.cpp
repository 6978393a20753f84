#include "app/features/requests/task_actions.h"

#include "app/features/requests/requests_providers.h"
#include "app/features/requests/task_board_provider.h"
#include "app/features/requests/task_repository.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>
#include <exception>

namespace corvel {
namespace {

std::shared_ptr<TaskActions> buildTaskActions(platform::Ref ref) { return std::make_shared<TaskActions>(ref); }

// Reloads the board whatever came of the write; a failure goes on.
void refreshBoardAfterWrite(const QPointer<platform::ProviderContainer>& container, const std::exception_ptr& failure) {
  if (container) container->refresh(taskBoardProvider);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

// Each holds the repository and the container in its own frame: nothing of this object is touched
// after the first suspension.
QCoro::Task<> TaskActions::claimTask(QString taskId) {
  const QPointer<platform::ProviderContainer> container(&ref_.container());
  const std::shared_ptr<TaskRepository> repository = ref_.read(taskRepositoryProvider);
  std::exception_ptr failure;
  try {
    co_await repository->claimTask(std::move(taskId));
  } catch (...) {
    failure = std::current_exception();
  }
  refreshBoardAfterWrite(container, failure);
}

QCoro::Task<> TaskActions::finishTask(QString taskId, QString note) {
  const QPointer<platform::ProviderContainer> container(&ref_.container());
  const std::shared_ptr<TaskRepository> repository = ref_.read(taskRepositoryProvider);
  std::exception_ptr failure;
  try {
    co_await repository->finishTask(std::move(taskId), std::move(note));
  } catch (...) {
    failure = std::current_exception();
  }
  refreshBoardAfterWrite(container, failure);
}

QCoro::Task<> TaskActions::reportTaskCantDo(QString taskId, QString reason) {
  const QPointer<platform::ProviderContainer> container(&ref_.container());
  const std::shared_ptr<TaskRepository> repository = ref_.read(taskRepositoryProvider);
  std::exception_ptr failure;
  try {
    co_await repository->reportTaskCantDo(std::move(taskId), std::move(reason));
  } catch (...) {
    failure = std::current_exception();
  }
  refreshBoardAfterWrite(container, failure);
}

const platform::Provider<std::shared_ptr<TaskActions>> taskActionsProvider{
    buildTaskActions, {.name = QStringLiteral("taskActionsProvider")}};

}  // namespace corvel
