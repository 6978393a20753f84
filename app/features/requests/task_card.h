#pragma once
// One task on the assigned-tasks page: the title with its chips, whom it is for, the description,
// who gave it and when it is due, the note or reason it was finished with, and the actions of the
// tab it is shown on (none for a task without an id). While busy every button is disabled.

#include "app/features/requests/assigned_task.h"
#include "app/features/requests/task_tab.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace corvel {

enum class TaskCardAction { take, done, cantDo };

class TaskCard final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int radius = 12;

  using OnAction = std::function<void(const AssignedTask& task, TaskCardAction action)>;

  TaskCard(OnAction onAction, QWidget* parent);

  // Rebuilds the content unless the task, the tab and the busy flag are those shown.
  void showTask(const AssignedTask& task, TaskTab tab, bool busy);
  const AssignedTask& task() const { return task_; }
  // The chips' labels, in order.
  QStringList chipLabels() const { return chips_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  OnAction onAction_;
  AssignedTask task_;
  std::optional<TaskTab> tab_;
  bool busy_ = false;
  QStringList chips_;
  QWidget* content_ = nullptr;
};

}  // namespace corvel
