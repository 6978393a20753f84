/*
 * Shows the calling tables and runs the handling of a tapped call. Each refresh merges the
 * provider's list with the calls still being handled, cuts that to one call per table and gives it
 * to the keyed list, which makes or updates the rows. A tap goes to the notifier, which calls back
 * for the row's exit animation before it drops the table's calls. Busy, held, error and key state
 * all go by table id, and a change to what the rows show needs updateView afterwards.
 */
#include "app/features/tables/staff_calls_panel.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/tables/staff_calls_provider.h"
#include "app/features/tables/tables_text_style.h"
#include "app/services/staff_call_notice.h"
#include "app/ui/chip_tone.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/motion/exit_collapse.h"
#include "app/ui/palette.h"
#include "app/ui/secondary_button.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair callTableWord{"Bàn ", "Table "};
constexpr TextPair callIsCalling{" đang gọi · ", " is calling · "};
constexpr TextPair callHandledText{"Đã xử lý", "Handled"};
constexpr TextPair callHandleFailed{"Chưa đánh dấu được. Vui lòng thử lại.",
                                    "Couldn't mark as handled. Please try again."};

constexpr int staffCallRowGap = 8;
constexpr int staffCallRowRadius = 12;

// The amber box of one calling table.
class StaffCallBox final : public QWidget {
 public:
  explicit StaffCallBox(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toneTint(ChipTone::warning));
    painter.drawRoundedRect(rect(), staffCallRowRadius, staffCallRowRadius);
  }
};

QLabel* staffCallLabel(const QString& key, const QColor& colour, bool bold, QWidget* parent) {
  auto* label = tablesLabel(key, QString(), tablesFont(parent, 14, bold), colour, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

QString staffCallRowText(const QWidget* view, const StaffCall& call) {
  const AppLocalizations& texts = l10nOf(view);
  const QString name = call.tableName.isEmpty() ? QStringLiteral("—") : call.tableName;
  // The time is converted before formatting, so the row shows the hour of this device whatever
  // zone the service wrote.
  const QString time = call.calledAt ? call.calledAt->toLocalTime().toString(QStringLiteral("HH:mm")) : QString();
  return texts.text(callTableWord) + name + texts.text(callIsCalling) + staffCallReasonText(texts, call.reason) +
         QStringLiteral(" · ") + time;
}

StaffCallsPanel::StaffCallsPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("staff-calls-panel"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rows_ = new KeyedList(this);
  rows_->buildOnlyInView();
  rows_->setSpacing(0, staffCallRowGap);
  // The rows take the width up to their limit; the stretches on both sides centre them beyond.
  layout->addStretch(0);
  layout->addWidget(rows_, 1, Qt::AlignTop);
  layout->addStretch(0);
  updateView();
}

void StaffCallsPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The limit is chosen again on each resize because the form factor can change with the window.
  // QWIDGETSIZE_MAX is Qt's value for no limit.
  rows_->setMaximumWidth(pickByFormFactor<int>(this, desktopMaxWidth, QWIDGETSIZE_MAX, tabletMaxWidth));
}

// Gives a table the same key until its entry is removed after a handled call. The counter only
// grows, so table "t1" may have "t1#1" first and "t1#2" for its next call, which the keyed list
// then treats as a new row instead of the one that has already played its exit.
QString StaffCallsPanel::rowKeyFor(const QString& tableId) {
  const auto found = rowKeys_.constFind(tableId);
  if (found != rowKeys_.constEnd()) return *found;
  const QString key = tableId + QLatin1Char('#') + QString::number(++nextRowKey_);
  rowKeys_.insert(tableId, key);
  return key;
}

void StaffCallsPanel::updateView() {
  const platform::AsyncValue<QList<StaffCall>> state = consumer_.watch(staffCallsProvider);
  // The list held through a reload (every refetch after a reconnect) stays.
  QList<StaffCall> calls = state.hasValue() ? state.value() : QList<StaffCall>{};
  // A STAFF_CALL_HANDLED event can empty the table's calls while the request or the animation is
  // still running; the held call keeps the row in place until then. If the table still has a
  // listed call, that one carries the row and nothing is added.
  for (const StaffCall& held : std::as_const(heldCalls_)) {
    const bool listed = std::any_of(calls.begin(), calls.end(),
                                    [&held](const StaffCall& call) { return call.tableId == held.tableId; });
    if (!listed) calls.push_back(held);
  }
  // Row keys are made from the table id alone, so two calls of one table would give the same key
  // twice. The sort also places the held calls, which were appended in hash order.
  const QList<StaffCall> rows = latestCallPerTable(calls);
  setKeyedValues(
      *rows_, rows, [this](const StaffCall& call) { return rowKeyFor(call.tableId); },
      [this](const StaffCall& call, int) { return makeRow(call); },
      [this](QWidget* row, const StaffCall& call, int) { updateRow(row, call); });
  setVisible(!rows.isEmpty());
}

QWidget* StaffCallsPanel::makeRow(const StaffCall& call) {
  auto* box = new StaffCallBox(nullptr);
  box->setObjectName(QStringLiteral("goi-nv-") + call.tableId);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(14, 10, 10, 10);
  layout->setSpacing(10);
  // Centred on the text, as the button is: a one-line call shows them on one line.
  layout->addWidget(new IconView(QStringLiteral("notifications_active"), 20, toneTextColor(ChipTone::warning), box), 0,
                    Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(staffCallLabel(QStringLiteral("text"), toneTextColor(ChipTone::warning), true, box));
  QLabel* error = staffCallLabel(QStringLiteral("error"), QColor::fromRgb(palette::dangerText), false, box);
  texts->addWidget(error);
  layout->addLayout(texts, 1);
  auto* handled = new SecondaryButton(l10nOf(this).text(callHandledText), box);
  handled->setObjectName(QStringLiteral("goi-nv-xu-ly-") + call.tableId);
  layout->addWidget(handled, 0, Qt::AlignVCenter);
  auto* row = new ExitCollapse(box, nullptr);
  // The handler keeps the table id, not the call, because the row can later be updated to a newer
  // call with another id. The call is looked up at the moment of the press and copied into the
  // coroutine, so later changes to the hash don't reach it.
  const QString tableId = call.tableId;
  handled->setOnPressed([this, tableId] {
    const auto shown = shownCalls_.constFind(tableId);
    if (shown != shownCalls_.constEnd()) platform::spawn(handleStaffCallTap(*shown), QStringLiteral("[tables] "));
  });
  // The labels were made without text; this first update fills them and sets the button's state.
  updateRow(row, call);
  return row;
}

// Fills both new and reused rows. The children are found by the object names given in makeRow and
// used directly, so a name changed in one place must be changed in the other.
void StaffCallsPanel::updateRow(QWidget* row, const StaffCall& call) {
  shownCalls_.insert(call.tableId, call);
  row->findChild<QLabel*>(QStringLiteral("text"))->setText(staffCallRowText(this, call));
  QLabel* error = row->findChild<QLabel*>(QStringLiteral("error"));
  const bool failed = errorTable_ == call.tableId;
  error->setText(failed ? l10nOf(this).text(callHandleFailed) : QString());
  error->setVisible(failed);
  row->findChild<SecondaryButton*>(QStringLiteral("goi-nv-xu-ly-") + call.tableId)
      ->setEnabled(!busyTables_.contains(call.tableId));
}

namespace {

// The exit of the table's row on the panel, or nothing once the panel is gone.
QCoro::Task<> playExitIfShown(QPointer<StaffCallsPanel> panel, QString tableId) {
  // The pointer turns null when the panel is destroyed. Both arguments are taken by value, so they
  // live in the coroutine whatever becomes of the caller.
  if (!panel) co_return;
  QCoro::Task<> exit = panel->playStaffCallExit(std::move(tableId));
  co_await std::move(exit);
}

}  // namespace

QCoro::Task<> StaffCallsPanel::handleStaffCallTap(StaffCall call) {
  const auto self = platform::guardOf(this);
  platform::ProviderContainer& container = consumer_.container();
  const QString tableId = call.tableId;
  // A second tap on a table already being handled ends here, so one request runs per table. Other
  // tables can be handled at the same time.
  if (busyTables_.contains(tableId)) co_return;
  busyTables_.insert(tableId);
  // Held before the request starts, since the handled event may arrive before the reply does.
  heldCalls_.insert(tableId, call);
  // There is one error slot for the whole panel, so a new tap also clears the message of another
  // table.
  errorTable_.reset();
  updateView();
  bool failed = false;
  try {
    // Run by the notifier once the server has answered, when the panel may be gone.
    const QPointer<StaffCallsPanel> panel(this);
    const BeforeStaffCallRemove beforeRemove = [panel, tableId] { return playExitIfShown(panel, tableId); };
    QCoro::Task<> marking = container.notifier(staffCallsProvider).markStaffCallHandled(call, beforeRemove);
    co_await std::move(marking);
    // Only success drops the key, and only after the exit has played, because playStaffCallExit
    // finds the row through it. After a failure the key stays and the same row shows the error.
    if (self) rowKeys_.remove(tableId);
  } catch (...) {
    failed = true;
  }
  // The panel may have been destroyed during the wait, so no member is touched before this check.
  // The failure is carried in a local flag for the same reason.
  if (!self) co_return;
  if (failed) errorTable_ = tableId;
  busyTables_.remove(tableId);
  heldCalls_.remove(tableId);
  updateView();
}

// Finishes without waiting when the table has no key, no row widget exists for it or the row is
// hidden, so the removal that waits for it isn't held up.
QCoro::Task<> StaffCallsPanel::playStaffCallExit(QString tableId) {
  const auto found = rowKeys_.constFind(tableId);
  if (found == rowKeys_.constEnd()) co_return;
  auto* row = qobject_cast<ExitCollapse*>(rows_->childFor(*found));
  if (!row || !row->isVisible()) co_return;
  co_await row->runExitAnimation();
}

}  // namespace corvel
