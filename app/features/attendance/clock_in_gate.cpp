/*
 * Swaps widgets to follow the attendance status. ClockInGate and ClockInButton each watch
 * attendanceStatusProvider through a Consumer whose callback reruns updateView, and each puts the
 * result in a stacked layout; the button also watches the attendance controller, to show a running
 * action. A press only starts a flow from clock_in_flow.h, and the view follows from the watched
 * values, not from the press. ensureClockedIn applies the same blocksWork test once, for code
 * about to act.
 */
#include "app/features/attendance/clock_in_gate.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_controller.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_in_flow.h"
#include "app/features/attendance/on_shift_banner.h"
#include "app/features/attendance/today_shift_line.h"
#include "app/ui/app_fonts.h"
#include "app/ui/button_label.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/gradient_button.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/progress_ring.h"
#include "app/ui/states/error_retry_view.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>

namespace corvel {
namespace {

constexpr TextPair notClockedIn{"Bạn chưa vào ca", "You are not clocked in"};

// Blocks only a loaded status that says off shift.
bool blocksWork(const platform::AsyncValue<AttendanceStatus>& status) {
  // A value held during a reload or after a failed one still decides here; with no value at all
  // the answer is false, which is what makes the gate fail open.
  return status.hasValue() && !status.value().onShift;
}

}  // namespace

// ---- ClockInButton ----

ClockInButton::ClockInButton(QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("clock-in-button"));
  stack_->setContentsMargins(0, 0, 0, 0);
  // The first run fills the view and sets up the watches, so it comes after the stack is ready.
  updateView();
}

// Replaces the shown view and records the key that describes it. updateView compares that key
// before it builds anything, so a rerun with the same state keeps the present widget. A null view
// with an empty key leaves the stack empty.
void ClockInButton::show(QWidget* view, const QString& key) {
  if (shown_) {
    stack_->removeWidget(shown_);
    shown_->hide();
    // Deletion waits for the event loop, so a rebuild set off from the old view's own press
    // handler does not destroy it while that handler runs.
    shown_->deleteLater();
  }
  shown_ = view;
  shownKey_ = key;
  if (view) {
    stack_->addWidget(view);
    stack_->setCurrentWidget(view);
  }
  updateGeometry();
}

void ClockInButton::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const platform::AsyncValue<AttendanceStatus> status = consumer_.watch(attendanceStatusProvider);
  // Both watches come before the first return, so that each run depends on both providers
  // whichever branch it ends in.
  const bool busy = consumer_.watch(attendanceControllerProvider).isLoading();
  // A failed reload shows its error, over a status held too.
  if (status.hasError() && !status.isLoading()) {
    const QString message = errorMessage(status.error(), l10n);
    if (shownKey_ == QStringLiteral("error:") + message) return;
    // Built with its parent, inside the scopes its texts come from.
    auto* error = new ErrorRetryView(
        message, [this] { consumer_.invalidate(attendanceStatusProvider); }, std::nullopt, this);
    error->setObjectName(QStringLiteral("clock-status-error"));
    show(error, QStringLiteral("error:") + message);
    return;
  }
  // Reached while the first load or a retry without a held value runs: the control is taken away,
  // and with it an earlier error view.
  if (!status.hasValue()) {
    show(nullptr, {});
    return;
  }
  const bool onShift = status.value().onShift;
  const std::optional<ClockRecord>& open = status.value().openRecord;
  if (onShift && open && open->clockInAt) {
    // The key ends in 0 when idle and 1 when busy, so the start or end of a clock action rebuilds
    // the banner, as does another clock-in time.
    const QString key = QStringLiteral("banner:%1:%2").arg(open->clockInAt->toString(Qt::ISODateWithMs)).arg(busy);
    if (shownKey_ == key) return;
    const QPointer<ClockInButton> self(this);
    auto* banner = new OnShiftBanner(
        *open->clockInAt, busy,
        [self] {
          if (self) self->onButtonPressed(true);
        },
        this);
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // Stretches of 1, 100 and 1 give the banner about 98% of the width and keep it centred.
    row->addWidget(banner, 100);
    row->addStretch(1);
    show(holder, key);
    return;
  }
  // Also the way out for an on-shift status without an open record or clock-in time: there is no
  // time for a banner, but clocking out stays possible. Off shift and busy under a locale named
  // "vi" gives "button:0:1:vi"; the locale belongs in the key because the label is fixed when the
  // button is built.
  const QString key = QStringLiteral("button:%1:%2:%3").arg(onShift).arg(busy).arg(l10n.localeName());
  if (shownKey_ == key) return;
  auto* button = new GradientButton(l10n.text(onShift ? shift_card_texts::clockOut : shift_card_texts::clockIn));
  button->setObjectName(onShift ? QStringLiteral("clock-out-button") : QStringLiteral("clock-in-action"));
  button->setFixedWidth(buttonWidth);
  button->setEnabled(!busy);
  if (busy) {
    auto* ring = new ProgressRing(18, 2);
    ring->setColor(QColor::fromRgb(palette::onAccent));
    button->label()->setChild(ring);
  } else {
    // Set only when idle, so a busy button has no handler besides being disabled. The captured
    // onShift cannot go stale, as a change of it changes the key and replaces the button.
    button->setOnPressed([this, onShift] { onButtonPressed(onShift); });
  }
  auto* holder = new QWidget(this);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  row->addWidget(button);
  row->addStretch(1);
  show(holder, key);
}

// Starts the flow and returns without waiting for it; `this` serves as the context widget for its
// dialogs.
void ClockInButton::onButtonPressed(bool onShift) {
  platform::ProviderContainer& container = consumer_.container();
  if (onShift) {
    platform::spawn(clockOutWithConfirm(this, container), QStringLiteral("[cham-cong] "));
  } else {
    platform::spawn(performClockIn(this, container), QStringLiteral("[cham-cong] "));
  }
}

void ClockInButton::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The new locale name changes the button's key, and a translated error message changes the
  // error's key, so updateView rebuilds them.
  if (event->type() == QEvent::LocaleChange) updateView();
}

// ---- NotClockedInView ----

NotClockedInView::NotClockedInView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("not-clocked-in"));
  auto* outer = makeColumn(this);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content grow to the viewport's height, which the stretches at both ends of the column
  // need to centre the block. Content taller than the viewport scrolls instead.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll);
  // In the scroll area from the start, so that what is built inside finds the app's scopes.
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  scroll->setWidget(content);
  auto* column = makeColumn(content, 0, QMargins(24, 24, 24, 24));
  column->addStretch(1);
  column->addWidget(new IconView(QStringLiteral("timer"), 64, QColor::fromRgb(palette::disabledText), content), 0,
                    Qt::AlignHCenter);
  column->addSpacing(16);
  title_ = new PlainLabel({}, appFont(18, 700), palette::mutedText, content);
  title_->setObjectName(QStringLiteral("not-clocked-in-title"));
  title_->setAlignment(Qt::AlignHCenter);
  column->addWidget(title_);
  column->addSpacing(8);
  line_ = new PlainLabel({}, appFont(14), palette::mutedText, content);
  line_->setObjectName(QStringLiteral("not-clocked-in-line"));
  line_->setAlignment(Qt::AlignHCenter);
  column->addWidget(line_);
  column->addSpacing(24);
  button_ = new ClockInButton(content);
  column->addWidget(button_);
  column->addStretch(1);
  scroll->viewport()->setAutoFillBackground(false);
  // The labels were built empty; their texts are set here and again on each locale change.
  retranslate();
}

void NotClockedInView::retranslate() {
  const AppLocalizations& l10n = l10nOf(this);
  title_->setText(l10n.text(notClockedIn));
  line_->setText(l10n.text(shift_card_texts::howToStart));
}

void NotClockedInView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

// ---- ClockInGate ----

ClockInGate::ClockInGate(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child), stack_(new QStackedLayout(this)), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("clock-in-gate"));
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(child_);
  updateView();
}

// The blocked view is kept once built, so its existence alone does not mean that it is showing.
bool ClockInGate::isBlocking() const { return blocked_ && stack_->currentWidget() == blocked_; }

void ClockInGate::updateView() {
  if (blocksWork(consumer_.watch(attendanceStatusProvider))) {
    // Built on the first block and reused later; the child only leaves the front of the stack and
    // keeps its state.
    if (!blocked_) {
      blocked_ = new NotClockedInView(this);
      stack_->addWidget(blocked_);
    }
    stack_->setCurrentWidget(blocked_);
  } else {
    stack_->setCurrentWidget(child_);
  }
}

// ---- ensureClockedIn ----

QCoro::Task<bool> ensureClockedIn(QWidget* context, platform::ProviderContainer& container) {
  // A status nobody loaded yet is not loaded here either: the check sends no request.
  if (!container.exists(attendanceStatusProvider) || !blocksWork(container.read(attendanceStatusProvider))) {
    co_return true;
  }
  // Off shift with no widget to show a dialog over: the action is still refused, only without a
  // message.
  if (!context) co_return false;
  QPointer<QWidget> root(context->window());
  const AppLocalizations& l10n = l10nOf(root);
  co_await showErrorDialog(root, l10n.text(notClockedIn), l10n.text(shift_card_texts::howToStart));
  co_return false;
}

}  // namespace corvel
