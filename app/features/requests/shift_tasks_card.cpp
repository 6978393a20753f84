/*
 * Keeps a small card in step with the attendance status and the task board. The constructor builds
 * the fixed parts and calls updateView() once; the watches made there let consumer_ call it again
 * on later changes. Each run works out the tasks, shows or hides the card, sets the count and
 * rebuilds the rows only if their text changed, with lines_ as the record of what is on screen.
 */
#include "app/features/requests/shift_tasks_card.h"

#include "app/auth/session_time.h"
#include "app/core/startup/device_clock.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/attendance_repository.h"
#include "app/features/performance/dish_rating_card.h"
#include "app/features/requests/requests_texts.h"
#include "app/features/requests/task_board_provider.h"
#include "app/features/requests/today_shift_tasks.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "platform/router/router.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {

ShiftTasksCard::ShiftTasksCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shift-tasks-card"));
  // Hidden from the start, so no empty frame shows before there are tasks.
  hide();
  const AppLocalizations& texts = l10nOf(this);
  auto* column = makeColumn(this, 8, 16);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(QStringLiteral("checklist"), 22, QColor::fromRgb(palette::accent), this));
  heading_ = new PlainLabel({}, appFont(16, 700), palette::text, this);
  heading_->setObjectName(QStringLiteral("shift-tasks-heading"));
  head->addWidget(heading_, 1);
  column->addLayout(head);
  linesBox_ = new QWidget(this);
  linesColumn_ = makeColumn(linesBox_, 4);
  column->addWidget(linesBox_);
  auto* view = new SecondaryButton(texts.text(requests_texts::viewTasks), this);
  view->setObjectName(QStringLiteral("shift-tasks-view"));
  view->setOnPressed([this] {
    if (platform::Router* router = platform::Router::of(this)) router->go(QStringLiteral("/me/tasks"));
  });
  column->addWidget(view, 0, Qt::AlignLeft);
  updateView();
}

QString ShiftTasksCard::headingText() const { return heading_->text(); }

void ShiftTasksCard::updateView() {
  const platform::AsyncValue<AttendanceStatus> status = consumer_.watch(attendanceStatusProvider);
  QList<AssignedTask> tasks;
  // The board is watched only on shift; a missing status or board leaves tasks empty, which hides
  // the card.
  if (status.hasValue() && status.value().onShift) {
    const platform::AsyncValue<TaskBoard> board = consumer_.watch(taskBoardProvider);
    if (board.hasValue()) tasks = todayShiftTasks(board.value(), shiftDateToday(sessionTimeOf(this).clock));
  }
  setVisible(!tasks.isEmpty());
  const AppLocalizations& texts = l10nOf(this);
  QStringList lines;
  // Only the rows are cut to shownTasks: 5 tasks give 3 rows under a heading that says 5.
  for (const AssignedTask& task : tasks.mid(0, shownTasks)) {
    QString line = QStringLiteral("• ") + task.title;
    if (task.status == QLatin1String("DANG_LAM")) {
      line += QStringLiteral(" — ") + task.assigneeName + texts.text(requests_texts::isOnItSuffix);
    }
    lines << line;
  }
  heading_->setText(texts.text(requests_texts::shiftTasksPrefix) + QString::number(tasks.size()) + u')');
  // Must come after the heading is set: going from 4 to 5 tasks can leave the first three rows
  // equal while the count changes.
  if (lines == lines_) return;
  lines_ = lines;
  // takeAt() only detaches the item, so the label and the item are both deleted here, the label
  // first because it is reached through the item.
  while (QLayoutItem* item = linesColumn_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const QString& line : lines_) {
    auto* label = new PlainLabel(line, appFont(14), palette::text, linesBox_);
    label->setObjectName(QStringLiteral("shift-tasks-line"));
    label->setWordWrap(true);
    linesColumn_->addWidget(label);
  }
}

void ShiftTasksCard::paintEvent(QPaintEvent*) {
  paintCardFrame(this, 16, palette::outline, 1, palette::surface);
}

}  // namespace corvel
