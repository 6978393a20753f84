/*
 * Builds the widget tree of one task card from the task, the tab and the busy flag, and paints the
 * frame around it. A showTask call that brings something new discards the old content widget and
 * builds a whole new one, so no label or button is updated in place. The task is also kept in a
 * field, because the press handlers and paintEvent need it after showTask has returned. A press
 * goes out through the callback given to the constructor; the card itself sends no request.
 */
#include "app/features/requests/task_card.h"

#include "app/features/performance/dish_rating_card.h"
#include "app/core/format/date_format.h"
#include "app/features/requests/requests_texts.h"
#include "app/features/requests/task_target_text.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/flow_layout.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

PlainLabel* taskCardLine(const QString& text, const QFont& font, QRgb color, const char* key, QWidget* parent) {
  auto* label = new PlainLabel(text, font, color, parent);
  label->setObjectName(QString::fromLatin1(key));
  label->setWordWrap(true);
  return label;
}

}  // namespace

TaskCard::TaskCard(OnAction onAction, QWidget* parent) : QWidget(parent), onAction_(std::move(onAction)) {
  makeColumn(this);
}

void TaskCard::showTask(const AssignedTask& task, TaskTab tab, bool busy) {
  // A null content_ forces the first build, even when the task given equals the default one in
  // task_. Later, an equal task, tab and flag leave the widgets, and a press in progress, alone.
  if (content_ && task == task_ && tab_ == tab && busy == busy_) return;
  task_ = task;
  tab_ = tab;
  busy_ = busy;
  setObjectName(QStringLiteral("viec:") + task.id);
  // The frame colour comes from task_.overdue in paintEvent, so the card itself needs a repaint
  // besides the new children.
  update();
  // The old content may hold the button being pressed: it goes once the press has ended.
  if (content_) {
    // Deletion waits for the event loop, and a Qt layout skips hidden widgets, so the old content
    // takes no room beside the new one meanwhile.
    content_->hide();
    content_->deleteLater();
  }
  chips_.clear();
  const AppLocalizations& texts = l10nOf(this);
  content_ = new QWidget(this);
  auto* column = makeColumn(content_, 8, 16);

  auto* head = new QWidget(content_);
  auto* headFlow = new FlowLayout(head, 8, 6);
  headFlow->setContentsMargins(0, 0, 0, 0);
  headFlow->addWidget(taskCardLine(task.title, appFont(16, 700), palette::text, "task-title", head));
  // Feeds the same text to the chip and to chips_, so chipLabels follows the order on screen: an
  // urgent, overdue task that is still open gives two entries.
  const auto addChip = [&](const TextPair& label, ChipTone tone) {
    chips_.append(texts.text(label));
    headFlow->addWidget(new StatusChip(texts.text(label), tone, {}, true, head));
  };
  if (task.isUrgent()) addChip(requests_texts::urgentChip, ChipTone::warning);
  if (task.overdue) addChip(requests_texts::overdueChip, ChipTone::destructive);
  if (task.status == QLatin1String("XONG")) addChip(requests_texts::doneChip, ChipTone::success);
  if (task.status == QLatin1String("KHONG_LAM_DUOC")) addChip(requests_texts::cantDoChip, ChipTone::destructive);
  column->addWidget(head);

  auto* target = taskCardLine(taskTargetText(task, texts), appFont(13, 600), 0, "task-target", content_);
  target->setColor(toneTextColor(ChipTone::info));
  column->addWidget(target);
  if (!task.description.isEmpty()) {
    column->addWidget(taskCardLine(task.description, appFont(14), palette::text, "task-description", content_));
  }
  // Joining a list puts the separator only between two parts: a task with a giver but no due time
  // shows no stray dot.
  QStringList meta;
  if (!task.createdByName.isEmpty()) meta << texts.text(requests_texts::fromPrefix) + task.createdByName;
  if (task.dueAt) meta << texts.text(requests_texts::duePrefix) + formatDateTimeShort(*task.dueAt);
  if (!meta.isEmpty()) {
    column->addWidget(
        taskCardLine(meta.join(QStringLiteral(" · ")), appFont(13), palette::mutedText, "task-meta", content_));
  }
  if (!task.resultNote.isEmpty()) {
    const TextPair& prefix = task.status == QLatin1String("KHONG_LAM_DUOC") ? requests_texts::reasonPrefix
                                                                            : requests_texts::notePrefix;
    QFont italic = appFont(13);
    italic.setItalic(true);
    column->addWidget(
        taskCardLine(texts.text(prefix) + task.resultNote, italic, palette::mutedText, "task-result-note", content_));
  }

  // A task without an id cannot be named in a request: it offers no action.
  if (tab != TaskTab::xong && !task.id.isEmpty()) {
    auto* actions = new QWidget(content_);
    actions->setObjectName(QStringLiteral("task-actions"));
    auto* flow = new FlowLayout(actions, 8, 8);
    flow->setContentsMargins(0, 4, 0, 0);
    const auto addButton = [&](PillButton* button, const char* key, TaskCardAction action) {
      button->setObjectName(QString::fromLatin1(key));
      button->setEnabled(!busy);
      // The handler holds no reference to this call's parameters: it reads task_ when pressed, and
      // the reference it passes on shows that task until the next showTask overwrites the field.
      button->setOnPressed([this, action] {
        if (onAction_) onAction_(task_, action);
      });
      flow->addWidget(button);
    };
    // The outer test has ruled out xong, so the other branch is dang alone.
    if (tab == TaskTab::cho) {
      addButton(new PrimaryButton(texts.text(requests_texts::takeTask), actions), "task-take", TaskCardAction::take);
    } else {
      addButton(new PrimaryButton(texts.text(requests_texts::markDone), actions), "task-done", TaskCardAction::done);
      addButton(new SecondaryButton(texts.text(requests_texts::cantDo), actions), "task-cant-do",
                TaskCardAction::cantDo);
    }
    column->addWidget(actions);
  }
  layout()->addWidget(content_);
}

void TaskCard::paintEvent(QPaintEvent*) {
  paintCardFrame(this, radius, task_.overdue ? palette::danger : palette::outline, 1, palette::surface);
}

}  // namespace corvel
