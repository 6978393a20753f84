/*
 * Maps the four task calls onto HTTP requests: one GET whose reply becomes a TaskBoard, and three
 * POSTs that differ in the last path part and the body. Nothing is caught here, so a failed
 * request reaches whoever awaits the call.
 */
#include "app/features/requests/task_repository.h"

#include "app/core/net/path_segment.h"

namespace corvel {
namespace {

// An id whose segment is 42 and the action "done" give "/me/tasks/42/done".
QString taskActionPath(const QString& taskId, const char* action) {
  return QStringLiteral("/me/tasks/") + pathSegment(taskId) + QLatin1Char('/') + QLatin1String(action);
}

}  // namespace

TaskBoard parseTaskBoardReply(const nlohmann::json& body) { return TaskBoard::fromJson(body); }

QCoro::Task<TaskBoard> HttpTaskRepository::fetchTaskBoard() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/tasks"));
  co_return parseTaskBoardReply(reply.body);
}

QCoro::Task<> HttpTaskRepository::claimTask(QString taskId) {
  (void)co_await client_.post(taskActionPath(taskId, "claim"));
}

// The bodies are built before the suspension: GCC 12 cannot keep a braced JSON temporary in a
// coroutine frame.
QCoro::Task<> HttpTaskRepository::finishTask(QString taskId, QString note) {
  nlohmann::json body = nlohmann::json::object();
  // QString holds UTF-16 and the JSON library expects UTF-8, which toStdString yields.
  body["note"] = note.toStdString();
  (void)co_await client_.post(taskActionPath(taskId, "done"), std::move(body));
}

QCoro::Task<> HttpTaskRepository::reportTaskCantDo(QString taskId, QString reason) {
  nlohmann::json body = nlohmann::json::object();
  body["reason"] = reason.toStdString();
  (void)co_await client_.post(taskActionPath(taskId, "cant-do"), std::move(body));
}

}  // namespace corvel
