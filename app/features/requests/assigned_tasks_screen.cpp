/*
 * Shows the task board in three tabs and carries out what is pressed on the cards. updateView
 * reads the board, refreshes the tabs, and shows either the list or a loading, error or empty
 * view. A card's press goes to runCardAction, which asks for a text where one is needed, then to
 * runTaskAction, which marks the task busy, sends the write and tells the result. These coroutines
 * can outlast the screen, so they check a QPointer after a wait before they touch members again.
 */
#include "app/features/requests/assigned_tasks_screen.h"

#include "app/ui/scroll/scrolling_page.h"
#include "app/ui/lists/list_keys.h"
#include "app/features/requests/requests_texts.h"
#include "app/features/requests/task_actions.h"
#include "app/features/requests/task_board_provider.h"
#include "app/features/requests/task_error_text.h"
#include "app/features/requests/task_report_dialog.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/flow_layout.h"
#include "app/ui/form_factor.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/screen_header.h"
#include "app/ui/states/skeleton_list.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QHash>
#include <QVBoxLayout>
#include <exception>
#include <optional>

namespace corvel {
namespace {

const QString tasksScreenTag = QStringLiteral("[viec] ");

QCoro::Task<> waitForTaskBoard(QPointer<platform::ProviderContainer> container) {
  // The container is null when the screen has already gone; there is nothing to wait for then.
  if (!container) co_return;
  (void)co_await container->future(taskBoardProvider);
}

// The parameters are taken by value because the coroutine's frame must own them while the write is
// suspended. The text is not used for a take.
QCoro::Task<> sendTaskWrite(std::shared_ptr<TaskActions> actions, QString taskId, TaskCardAction action,
                            QString text) {
  switch (action) {
    case TaskCardAction::take:
      co_await actions->claimTask(taskId);
      break;
    case TaskCardAction::done:
      co_await actions->finishTask(taskId, text);
      break;
    case TaskCardAction::cantDo:
      co_await actions->reportTaskCantDo(taskId, text);
      break;
  }
}

// The result refers into `board`, so it is valid only as long as the board is.
const QList<AssignedTask>& tasksOfTab(const TaskBoard& board, TaskTab tab) {
  switch (tab) {
    case TaskTab::cho:
      return board.waiting;
    case TaskTab::dang:
      return board.doing;
    case TaskTab::xong:
      break;
  }
  return board.done;
}

}  // namespace

AssignedTasksScreen::AssignedTasksScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("assigned-tasks-screen"));
  const AppLocalizations& texts = l10nOf(this);
  QPointer<AssignedTasksScreen> self(this);
  const ScrollingPage page = makeScrollingPage(this, [self]() -> QCoro::Task<void> {
    return waitForTaskBoard(self ? &self->consumer_.container() : nullptr);
  });
  auto* column = makeColumn(page.content, 12, QMargins(pageMargin, 16, pageMargin, bottomBarInset(this) + 16));
  auto* title = new PlainLabel(texts.text(requests_texts::tasksTitle), appFont(24, 800), palette::text, page.content);
  title->setObjectName(QStringLiteral("tasks-title"));
  column->addWidget(new ScreenHeader(title, page.content));
  auto* intro = new PlainLabel(texts.text(requests_texts::tasksIntro), appFont(14), palette::mutedText, page.content);
  intro->setWordWrap(true);
  column->addWidget(intro);
  tabsBox_ = new QWidget(page.content);
  tabs_ = new FlowLayout(tabsBox_, 8, 8);
  tabs_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(tabsBox_);
  QVBoxLayout* body = makeColumn(nullptr);
  list_ = new KeyedList(page.content);
  list_->setObjectName(QStringLiteral("tasks-list"));
  list_->buildOnlyInView();
  list_->setSpacing(cardGap, cardGap);
  body->addWidget(list_);
  column->addLayout(body);
  // The state view shares this column with the list, so updateView hides the list whenever it
  // shows a state.
  state_.emplace(body);
  column->addStretch(1);
  // Has to come last: it uses the tabs, the list and the state view made above.
  updateView();
}

int AssignedTasksScreen::listWidth() const { return width() - 2 * pageMargin; }

void AssignedTasksScreen::selectTab(TaskTab tab) {
  if (tab == tab_) return;
  tab_ = tab;
  updateView();
}

void AssignedTasksScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Counted from the width inside the page margins, as in updateView, so both settle on the same
  // number of columns.
  list_->setColumns(listWidth() >= twoColumnWidth ? 2 : 1);
}

void AssignedTasksScreen::showTabs(int waiting, int doing) {
  // Holds all that the buttons depend on, so they are rebuilt only when one of these changes. The
  // first tab with 3 waiting and 1 doing gives "0|3|1".
  const QString key = QString::number(int(tab_)) + u'|' + QString::number(waiting) + u'|' + QString::number(doing);
  if (key == tabsKey_) return;
  tabsKey_ = key;
  // The tab being pressed is among them: each goes once the press has ended.
  while (QLayoutItem* item = tabs_->takeAt(0)) {
    if (QWidget* button = item->widget()) {
      // Deletion waits for the event loop, so the old button is hidden at once to keep it from
      // showing beside the new ones.
      button->hide();
      button->deleteLater();
    }
    // takeAt hands the layout item over to the caller, and deleting it does not delete its widget.
    delete item;
  }
  const AppLocalizations& texts = l10nOf(this);
  // Indexed by int(tab) below, so the order must follow the values of TaskTab. The done tab
  // carries no count, which is why the key above leaves it out.
  const QString labels[] = {texts.text(requests_texts::tabWaiting) + QString::number(waiting) + u')',
                            texts.text(requests_texts::tabDoing) + QString::number(doing) + u')',
                            texts.text(requests_texts::tabDone)};
  for (TaskTab tab : {TaskTab::cho, TaskTab::dang, TaskTab::xong}) {
    const QString& label = labels[int(tab)];
    PillButton* button = nullptr;
    if (tab == tab_) {
      // The chosen tab looks like a primary button and does nothing when pressed.
      auto* chosen = new PrimaryButton(label, tabsBox_);
      chosen->setOnPressed([] {});
      button = chosen;
    } else {
      auto* other = new SecondaryButton(label, tabsBox_);
      other->setOnPressed([this, tab] { selectTab(tab); });
      button = other;
    }
    button->setObjectName(QStringLiteral("task-tab-") + valueName(tab));
    tabs_->addWidget(button);
  }
}

void AssignedTasksScreen::updateView() {
  const AppLocalizations& texts = l10nOf(this);
  const platform::AsyncValue<TaskBoard> value = consumer_.watch(taskBoardProvider);
  // Points into `value`, which must therefore outlive its use. A board that is there is shown even
  // if the value also reports loading or an error.
  const TaskBoard* board = value.hasValue() ? &value.value() : nullptr;
  showTabs(board ? int(board->waiting.size()) : 0, board ? int(board->doing.size()) : 0);
  const auto hideList = [this] {
    // Emptied as well as hidden, so that no cards or builders of the previous tab stay behind.
    list_->setItems({}, [](int) -> QWidget* { return nullptr; });
    list_->hide();
  };
  if (!board) {
    hideList();
    // An error that is being retried counts as loading, so the skeleton takes the place of the
    // message.
    if (value.hasError() && !value.isLoading()) {
      const QString message = taskErrorText(value.error(), texts);
      const QPointer<AssignedTasksScreen> self(this);
      auto* error = new ErrorRetryView(
          message,
          [self] {
            if (self) self->consumer_.invalidate(taskBoardProvider);
          },
          texts.text(requests_texts::retry), this);
      error->setObjectName(QStringLiteral("tasks-error"));
      error->setMinimumHeight(200);
      // The key includes the message, so two different errors count as different states.
      state_->show(error, QStringLiteral("error:") + message);
    } else {
      QWidget* loading = skeletonList(this);
      loading->setObjectName(QStringLiteral("tasks-loading"));
      state_->show(loading, QStringLiteral("loading"));
    }
    return;
  }
  // A copy, because the list's builders below keep the tasks after `value` has gone.
  const QList<AssignedTask> tasks = tasksOfTab(*board, tab_);
  if (tasks.isEmpty()) {
    hideList();
    const TextPair& text = tab_ == TaskTab::cho    ? requests_texts::noneWaiting
                           : tab_ == TaskTab::dang ? requests_texts::noneDoing
                                                   : requests_texts::noneDone;
    auto* empty = new PlainLabel(texts.text(text), appFont(14), palette::mutedText, this);
    empty->setObjectName(QStringLiteral("tasks-empty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(160);
    state_->show(empty, QStringLiteral("empty:") + QString::number(int(tab_)));
    return;
  }
  state_->show(nullptr, QString());
  list_->show();
  list_->setColumns(listWidth() >= twoColumnWidth ? 2 : 1);
  QStringList ids;
  for (const AssignedTask& task : tasks) ids << task.id;
  const QStringList keys = listKeysOf(ids, QStringLiteral("viec:"));
  const QPointer<AssignedTasksScreen> self(this);
  // The action runs detached from the press, so the handler checks that the screen still exists
  // before starting it.
  const TaskCard::OnAction onAction = [self](const AssignedTask& task, TaskCardAction action) {
    if (self) platform::spawn(self->runCardAction(task, action), tasksScreenTag);
  };
  // Kept by the list, which makes a card when it comes into view: they hold copies of the tab's
  // tasks and keys, and read the tasks under way as they are then.
  const TaskTab tab = tab_;
  list_->setItems(
      keys,
      [this, tasks, keys, tab, onAction](int index) -> QWidget* {
        auto* card = new TaskCard(onAction, this);
        card->showTask(tasks.at(index), tab, busyTaskIds_.contains(tasks.at(index).id));
        auto* fade = new StaggeredFadeIn(index, card);
        fade->setKey(keys.at(index));
        return fade;
      },
      [this, tasks, tab](QWidget* child, int index) {
        // Refreshes a card that is already built. The list's child is the fade wrapper, so the
        // card has to be looked up inside it.
        auto* card = child->findChild<TaskCard*>();
        if (card) card->showTask(tasks.at(index), tab, busyTaskIds_.contains(tasks.at(index).id));
      });
}

// The task is taken by value: the board, and the card that was pressed, may be replaced while the
// dialog is open.
QCoro::Task<> AssignedTasksScreen::runCardAction(AssignedTask task, TaskCardAction action) {
  if (action == TaskCardAction::take) {
    co_await runTaskAction(std::move(task), action);
    co_return;
  }
  const QPointer<AssignedTasksScreen> self(this);
  const AppLocalizations& texts = l10nOf(this);
  const bool done = action == TaskCardAction::done;
  TaskReportAsk ask{
      .required = !done,
      .hint = texts.text(done ? requests_texts::doneHint : requests_texts::cantDoHint),
      .label = texts.text(done ? requests_texts::doneLabel : requests_texts::cantDoLabel),
      .confirmLabel = texts.text(done ? requests_texts::markDone : requests_texts::cantDo),
      .title = texts.text(done ? requests_texts::doneTitle : requests_texts::cantDoTitle)};
  QCoro::Task<std::optional<QString>> asking = askTaskReport(this, std::move(ask));
  const std::optional<QString> text = co_await std::move(asking);
  // Without a value nothing is sent and the task stays as it was. An empty text is still a value
  // and goes on.
  if (!self || !text) co_return;
  co_await runTaskAction(std::move(task), action, *text);
}

QCoro::Task<> AssignedTasksScreen::runTaskAction(AssignedTask task, TaskCardAction action, QString text) {
  // A second press on a task whose write is under way is dropped. No wait lies between this check
  // and the insert below, so two presses cannot both pass.
  if (task.id.isEmpty() || busyTaskIds_.contains(task.id)) co_return;
  const QPointer<AssignedTasksScreen> self(this);
  const AppLocalizations* texts = &l10nOf(this);
  busyTaskIds_.insert(task.id);
  // Shows the card as busy before the request starts.
  updateView();
  // Any 2xx is a success; every failure reloads the board (the actions do) and is told in the
  // dialog, since the server may have applied the write before its reply failed.
  const std::shared_ptr<TaskActions> actions = consumer_.read(taskActionsProvider);
  // The failure comes back as a value instead of being thrown, so the code below still runs and
  // the busy mark is removed after a failed write too.
  const auto attempted = co_await platform::attempt(sendTaskWrite(actions, task.id, action, text));
  const std::exception_ptr failure = attempted.failure();
  // If the screen has gone, the write has still been sent, but there is nowhere left to tell its
  // result.
  if (!self) co_return;
  if (!failure) {
    const TextPair& message = action == TaskCardAction::take   ? requests_texts::taskTaken
                              : action == TaskCardAction::done ? requests_texts::doneTold
                                                               : requests_texts::cantDoTold;
    co_await showResultDialog(this, true, texts->text(message));
  } else {
    co_await showResultDialog(this, false, taskErrorText(failure, *texts));
  }
  // The screen may also go while the dialog is open, so it is checked again.
  if (!self) co_return;
  // Removed only after the dialog has closed, so the task cannot be acted on again before its
  // result has been told.
  busyTaskIds_.remove(task.id);
  updateView();
}

}  // namespace corvel
