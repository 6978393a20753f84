#pragma once
// A task that an owner or a manager gave to the signed-in staff member, to their shift or to their
// position, and the board of them: the tasks to take, those being done and those finished lately.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct AssignedTask {
  QString id;
  QString title;
  QString description;
  QString priority = QStringLiteral("THUONG");  // "THUONG" or "GAP"
  std::optional<QDateTime> dueAt;              // none when it does not parse
  bool overdue = false;                         // decided by the server
  QString targetKind = QStringLiteral("STAFF");  // "STAFF", "SHIFT" or "POSITION"
  QString targetShiftName;
  QString targetWorkDate;  // "yyyy-MM-dd" as received
  QString targetPositionName;
  QString status = QStringLiteral("CHO_NHAN");  // "CHO_NHAN", "DANG_LAM", "XONG", "KHONG_LAM_DUOC"
  QString createdByName;
  QString assigneeName;
  QString resultNote;

  bool isUrgent() const { return priority == QLatin1String("GAP"); }

  // A wrong kind under any key fails with JsonFormatError, also under "target_shift_start",
  // "assignee_id" and "finished_at", which are not kept.
  static AssignedTask fromJson(const nlohmann::json& json);
  friend bool operator==(const AssignedTask&, const AssignedTask&) = default;
};

struct TaskBoard {
  QList<AssignedTask> waiting;
  QList<AssignedTask> doing;
  QList<AssignedTask> done;
  qint64 open = 0;  // the server's count, else waiting + doing

  // Every entry of the three lists must be an object.
  static TaskBoard fromJson(const nlohmann::json& json);
  friend bool operator==(const TaskBoard&, const TaskBoard&) = default;
};

// Three empty lists, open 0.
inline const TaskBoard emptyTaskBoard{};

}  // namespace corvel
