#pragma once
// The client of the signed-in staff member's task board. TaskRepository is the interface its
// users hold (tests put a fake in); HttpTaskRepository sends each call as one request on the app's
// ApiClient. The three actions carry no client request id; their reply bodies are not read.

#include "app/core/net/api_client.h"
#include "app/features/requests/assigned_task.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class TaskRepository {
 public:
  virtual ~TaskRepository() = default;

  // GET "/me/tasks", no body; the reply must be an object.
  [[nodiscard]] virtual QCoro::Task<TaskBoard> fetchTaskBoard() = 0;
  // POST "/me/tasks/{id}/claim", no body.
  [[nodiscard]] virtual QCoro::Task<> claimTask(QString taskId) = 0;
  // POST "/me/tasks/{id}/done" with {"note"} ("" when none was typed).
  [[nodiscard]] virtual QCoro::Task<> finishTask(QString taskId, QString note) = 0;
  // POST "/me/tasks/{id}/cant-do" with {"reason"}.
  [[nodiscard]] virtual QCoro::Task<> reportTaskCantDo(QString taskId, QString reason) = 0;
};

class HttpTaskRepository final : public TaskRepository {
 public:
  explicit HttpTaskRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<TaskBoard> fetchTaskBoard() override;
  [[nodiscard]] QCoro::Task<> claimTask(QString taskId) override;
  [[nodiscard]] QCoro::Task<> finishTask(QString taskId, QString note) override;
  [[nodiscard]] QCoro::Task<> reportTaskCantDo(QString taskId, QString reason) override;

 private:
  ApiClient client_;
};

// The board of a reply: anything but an object fails.
TaskBoard parseTaskBoardReply(const nlohmann::json& body);

}  // namespace corvel
