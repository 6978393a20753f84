/*
 * Reads tasks and their board from JSON, the board passing each entry of its three lists to
 * AssignedTask::fromJson. Keys that are not kept are still read, so that their kind is checked.
 */
#include "app/features/requests/assigned_task.h"

#include "app/core/json/json_reader.h"

namespace corvel {

AssignedTask AssignedTask::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("AssignedTask"));
  AssignedTask task;
  task.id = in.text("id");
  task.title = in.text("title");
  task.description = in.text("description");
  // The member's own initial value serves as the fallback, so the default is written once, in the
  // header; "target_kind" and "status" do the same.
  task.priority = in.text("priority", task.priority);
  task.dueAt = in.tolerantDateTime("due_at");
  task.overdue = in.boolean("overdue");
  task.targetKind = in.text("target_kind", task.targetKind);
  task.targetShiftName = in.text("target_shift_name");
  task.targetWorkDate = in.text("target_work_date");
  (void)in.optionalText("target_shift_start");
  task.targetPositionName = in.text("target_position_name");
  task.status = in.text("status", task.status);
  (void)in.optionalText("assignee_id");
  task.createdByName = in.text("created_by_name");
  task.assigneeName = in.text("assignee_name");
  task.resultNote = in.text("result_note");
  (void)in.tolerantDateTime("finished_at");
  return task;
}

TaskBoard TaskBoard::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("TaskBoard"));
  TaskBoard board;
  board.waiting = in.list("waiting", &AssignedTask::fromJson);
  board.doing = in.list("doing", &AssignedTask::fromJson);
  board.done = in.list("done", &AssignedTask::fromJson);
  // Must follow the lists, whose sizes make the fallback: 2 waiting and 3 doing give 5, whatever
  // the number done.
  board.open = in.truncatedInteger("open", board.waiting.size() + board.doing.size());
  return board;
}

}  // namespace corvel
