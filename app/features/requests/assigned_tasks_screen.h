#pragma once
// The staff member's tasks at "/me/tasks": the tasks to take, those in progress and those done
// lately, one tab at a time, each task a card with the actions of its tab. An action runs once per
// task at a time and ends in a result dialog; the board reloads after every action.

#include "app/features/requests/assigned_task.h"
#include "app/features/requests/task_card.h"
#include "app/features/requests/task_tab.h"
#include "app/ui/states/keyed_slot.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

namespace corvel {

class FlowLayout;
class KeyedList;

class AssignedTasksScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int twoColumnWidth = 900;
  static constexpr int cardGap = 12;
  static constexpr int pageMargin = 16;

  explicit AssignedTasksScreen(QWidget* parent);

  TaskTab tab() const { return tab_; }
  void selectTab(TaskTab tab);
  const QSet<QString>& busyTaskIds() const { return busyTaskIds_; }

  // Runs one action for the page (with the note or reason typed for it): nothing while the task's
  // earlier action runs; the task stays busy until the result dialog has closed.
  [[nodiscard]] QCoro::Task<> runTaskAction(AssignedTask task, TaskCardAction action, QString text = {});
  // Take, done (asks for the note) and can't do (asks for the reason).
  [[nodiscard]] QCoro::Task<> runCardAction(AssignedTask task, TaskCardAction action);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void showTabs(int waiting, int doing);
  // The width the cards share: the page's less its margins.
  int listWidth() const;

  TaskTab tab_ = TaskTab::cho;
  QSet<QString> busyTaskIds_;
  QWidget* tabsBox_ = nullptr;
  FlowLayout* tabs_ = nullptr;
  QString tabsKey_;
  std::optional<KeyedSlot> state_;
  KeyedList* list_ = nullptr;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
