#pragma once
// The three writes of the task board: take a task, report it done, report that it cannot be done.
// Each sends its request and then reloads the board, keeping the lists on screen while it loads,
// whether the request went through or not (a failed reply may come after the server applied the
// write). A failure then goes on to the caller.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <memory>

namespace corvel {

namespace platform {
class ProviderContainer;
}

class TaskRepository;

class TaskActions {
 public:
  // The board reloads in `container` (nothing once it is gone).
  TaskActions(std::shared_ptr<TaskRepository> repository, QPointer<platform::ProviderContainer> container);

  [[nodiscard]] QCoro::Task<> claimTask(QString taskId);
  [[nodiscard]] QCoro::Task<> finishTask(QString taskId, QString note);
  [[nodiscard]] QCoro::Task<> reportTaskCantDo(QString taskId, QString reason);

 private:
  std::shared_ptr<TaskRepository> repository_;
  QPointer<platform::ProviderContainer> container_;
};

extern const platform::Provider<std::shared_ptr<TaskActions>> taskActionsProvider;

}  // namespace corvel
