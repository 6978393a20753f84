/*
 * Shows the member's leave: a featured balance with the button that opens the request form, the
 * list of requests, and on wide windows an overview of days and counts. updateView() is the
 * centre: it watches the balance and request providers and runs again when they change or the
 * window is resized. The list and the overview are rebuilt from keys that describe what they show,
 * so an update that changes nothing leaves their widgets in place. Tapping a pending tile starts
 * the cancel flow, which asks first and then goes through the controller.
 */
#include "app/features/leave/leave_screen.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/leave/leave_controller.h"
#include "app/ui/scroll/scrolling_page.h"
#include "app/ui/tinted_panel.h"
#include "app/features/leave/leave_format.h"
#include "app/features/leave/leave_providers.h"
#include "app/features/leave/leave_repository.h"
#include "app/features/leave/leave_request_dialog.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/disabled_while_running.h"
#include "app/ui/divider.h"
#include "app/ui/form_factor.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/primary_button.h"
#include "app/ui/scroll/scrolling_page.h"
#include "app/ui/secondary_button.h"
#include "app/ui/shrink_to_fit_label.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/tinted_panel.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair leaveTitle{"Nghỉ phép", "Leave"};
constexpr TextPair leaveSubtitle{"phép năm • đơn của tôi • trạng thái", "entitlement • my requests • status"};
constexpr TextPair balanceWord{"Số dư phép", "Balance"};
// The suffixes carry their own leading space because they are joined directly to a name or a
// number.
constexpr TextPair remainingSuffix{" còn lại", " remaining"};
constexpr TextPair daysSuffix{" ngày", " days"};
constexpr TextPair unlimitedText{"Không giới hạn", "Unlimited"};
constexpr TextPair requestLeave{"Xin nghỉ", "Request leave"};
constexpr TextPair myRequests{"Đơn của tôi", "My requests"};
constexpr TextPair noRequests{"Chưa có đơn nghỉ nào.", "No leave requests yet."};
constexpr TextPair retryText{"Thử lại", "Retry"};
constexpr TextPair overviewTitle{"Tổng quan", "Overview"};
// Has a trailing space, since the leave type's name in lower case follows directly.
constexpr TextPair totalWord{"Tổng ", "Total "};
constexpr TextPair usedWord{"Đã dùng", "Used"};
constexpr TextPair remainingWord{"Còn lại", "Remaining"};
constexpr TextPair requestsSuffix{" đơn", " requests"};
constexpr TextPair pendingWord{"Chờ duyệt", "Pending"};
constexpr TextPair approvedWord{"Đã duyệt", "Approved"};
constexpr TextPair rejectedWord{"Từ chối", "Rejected"};
constexpr TextPair cancelledWord{"Đã huỷ", "Cancelled"};
constexpr TextPair rejectionReason{"Lý do từ chối", "Rejection reason"};
constexpr TextPair tapToCancel{"Chạm để huỷ đơn đang chờ duyệt", "Tap to cancel this pending request"};
constexpr TextPair cancelTitle{"Huỷ đơn", "Cancel"};
constexpr TextPair cancelQuestion{"Huỷ đơn xin nghỉ này?", "Cancel this leave request?"};
constexpr TextPair closeText{"Đóng", "Close"};

const QString leaveScreenTag = QStringLiteral("[nghi-phep] ");

// The view is held by QPointer because it may be gone when the page runs this. Without a view or a
// container it completes at once. The awaited value is dropped: the list reaches the screen
// through updateView(), which watches the same provider.
QCoro::Task<void> awaitLeaveRequests(QPointer<QWidget> view) {
  QPointer<platform::ProviderContainer> container = view ? platform::providerContainerOf(view) : nullptr;
  if (!container) co_return;
  QCoro::Task<QList<LeaveRequest>> reload = container->future(leaveRequestsProvider);
  (void)co_await std::move(reload);
}

// The match is exact. A status other than the three named gets the pending chip, but the tile's
// tap and the overview's count still want exactly "PENDING".
std::pair<TextPair, ChipTone> leaveStatusChip(const QString& status) {
  if (status == QLatin1String("APPROVED")) return {approvedWord, ChipTone::success};
  if (status == QLatin1String("REJECTED")) return {rejectedWord, ChipTone::destructive};
  if (status == QLatin1String("CANCELLED")) return {cancelledWord, ChipTone::neutral};
  return {pendingWord, ChipTone::warning};
}

// Asks and nothing more: the route returns true for the confirm button and false for the close
// button, and the caller does the cancelling.
QWidget* buildCancelDialog(ModalRoute* route) {
  auto* dialog = new AppDialog(route);
  dialog->setObjectName(QStringLiteral("leave-cancel-dialog"));
  const AppLocalizations& l10n = l10nOf(route);
  dialog->setTitle(l10n.text(cancelTitle));
  dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  auto* text = new PlainLabel(l10n.text(cancelQuestion), appFont(15), palette::text);
  text->setWordWrap(true);
  dialog->setContent(text);
  auto* close = new SecondaryButton(l10n.text(closeText));
  close->setObjectName(QStringLiteral("leave-cancel-close"));
  close->setOnPressed([route] { route->pop(false); });
  auto* confirm = new PrimaryButton(l10n.text(cancelTitle));
  confirm->setObjectName(QStringLiteral("leave-cancel-confirm"));
  // The confirm button takes the danger colour because it withdraws the request.
  confirm->setBackground(QColor::fromRgb(palette::danger));
  confirm->setOnPressed([route] { route->pop(true); });
  dialog->setActions({close, confirm});
  return dialog;
}

}  // namespace

// ---- LeaveBalanceCard ----

LeaveBalanceCard::LeaveBalanceCard(std::function<void()> requestLeaveAction, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("leave-balance-card"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(20, 20, 20, 20);
  row->setSpacing(16);
  // Made without a parent because addLayout below hands it to the row.
  auto* texts = makeColumn(nullptr, 4);
  label_ = new PlainLabel({}, appFont(14, 600), palette::onAccent, this);
  label_->setObjectName(QStringLiteral("leave-balance-label"));
  label_->setWordWrap(true);
  value_ = new ShrinkToFitLabel({}, this);
  value_->setObjectName(QStringLiteral("leave-balance-value"));
  value_->setColor(QColor::fromRgb(palette::onAccent));
  texts->addWidget(label_);
  texts->addWidget(value_);
  row->addLayout(texts, 1);
  auto* button = new SecondaryButton(l10nOf(parent).text(requestLeave), this);
  button->setObjectName(QStringLiteral("request-leave-button"));
  button->setIconName(QStringLiteral("add"));
  button->setBorderColor(QColor::fromRgb(palette::surface));
  button->setForeground(QColor::fromRgb(palette::accentText));
  // The card does not know what the action does; the screen passes it in and opens the form from
  // it.
  button->setOnPressed(std::move(requestLeaveAction));
  row->addWidget(button, 0, Qt::AlignVCenter);
}

// Has three outcomes. No balance gives the plain word and a dash; a limited one gives the type's
// name with the suffix and a value of the form "8 / 12 days"; any other balance reads as
// unlimited, including one with zero days entitled.
void LeaveBalanceCard::setBalance(const std::optional<LeaveBalance>& balance, bool large) {
  const AppLocalizations& l10n = l10nOf(this);
  label_->setText(balance ? balance->typeName + l10n.text(remainingSuffix) : l10n.text(balanceWord));
  // The dash stands while the balances are loading, after they failed without a value, and when
  // none is featured.
  QString value = QStringLiteral("—");
  if (balance && balance->isLimited()) {
    value = formatDayCount(balance->remaining) + QStringLiteral(" / ") + formatDayCount(balance->entitled) +
            l10n.text(daysSuffix);
  } else if (balance) {
    value = l10n.text(unlimitedText);
  }
  value_->setText(value);
  value_->setFont(appFont(large ? 34 : 28, 800));
}

QString LeaveBalanceCard::labelText() const { return label_->text(); }
QString LeaveBalanceCard::valueText() const { return value_->text(); }

void LeaveBalanceCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Built from the current rectangle at each paint, so the gradient runs corner to corner at any
  // size.
  QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
  gradient.setColorAt(0, QColor::fromRgb(palette::brandGradient.start));
  gradient.setColorAt(1, QColor::fromRgb(palette::brandGradient.end));
  p.setPen(Qt::NoPen);
  p.setBrush(gradient);
  p.drawRoundedRect(QRectF(rect()), 20, 20);
}

// ---- LeaveOverview ----

LeaveOverview::LeaveOverview(const std::optional<LeaveBalance>& balance, const QList<LeaveRequest>& requests,
                             QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("leave-overview"));
  const AppLocalizations& l10n = l10nOf(parent);
  auto* column = makeColumn(this, 10, 16);
  const QString days = l10n.text(daysSuffix);
  // Without a balance the day rows and the divider are left out and the overview starts with the
  // counts.
  if (balance) {
    const bool limited = balance->isLimited();
    // A total makes sense just for a capped balance. With 12 entitled, 4 used and 8 remaining
    // there are three rows; an unlimited balance has two, used and remaining, the latter in words.
    if (limited) {
      addRow(column, l10n.text(totalWord) + balance->typeName.toLower(), formatDayCount(balance->entitled) + days);
    }
    // The three numbers are shown as the service sent them; remaining is not worked out from the
    // other two.
    addRow(column, l10n.text(usedWord), formatDayCount(balance->used) + days);
    addRow(column, l10n.text(remainingWord),
           limited ? formatDayCount(balance->remaining) + days : l10n.text(unlimitedText), true);
    column->addWidget(new Divider(Qt::Horizontal, this, palette::outline, 1));
  }
  // Compares whole statuses, case included. It refers to the constructor's argument, so it must
  // not be kept past this constructor.
  const auto countOf = [&requests](const char* status) {
    return int(std::count_if(requests.begin(), requests.end(),
                             [status](const LeaveRequest& r) { return r.status == QLatin1String(status); }));
  };
  const QString suffix = l10n.text(requestsSuffix);
  addRow(column, l10n.text(pendingWord), QString::number(countOf("PENDING")) + suffix);
  addRow(column, l10n.text(approvedWord), QString::number(countOf("APPROVED")) + suffix);
  addRow(column, l10n.text(rejectedWord), QString::number(countOf("REJECTED")) + suffix);
  const int cancelled = countOf("CANCELLED");
  // Cancelled requests get a row when there are some, while the three rows above are shown at zero
  // too.
  if (cancelled > 0) addRow(column, l10n.text(cancelledWord), QString::number(cancelled) + suffix);
}

void LeaveOverview::addRow(QVBoxLayout* column, const QString& label, const QString& value, bool brand) {
  // The texts are also recorded in rows_, in the order the rows are shown.
  rows_.append({label, value});
  auto* row = new QHBoxLayout;
  row->addWidget(new PlainLabel(label, appFont(14), palette::mutedText, this), 1);
  row->addWidget(new PlainLabel(value, appFont(14, 700), brand ? palette::accent : palette::text, this));
  column->addLayout(row);
}

void LeaveOverview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(palette::surface));
  // Inset by half a pixel so the one-pixel border is not cut off at the widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// ---- LeaveRequestTile ----

LeaveRequestTile::LeaveRequestTile(const LeaveRequest& request, QWidget* parent)
    : PressableInkTile(parent), tappable_(request.status == QLatin1String("PENDING")) {
  // The id makes the name distinct for each request, so one tile can be found among its siblings.
  setObjectName(QStringLiteral("leave-request-") + request.id);
  const AppLocalizations& l10n = l10nOf(parent);
  auto* inner = new QWidget(this);
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(16, 14, 16, 14);
  row->setSpacing(12);
  auto* texts = makeColumn(nullptr, 4);
  // The line joins the date range and the day count, as in a range followed by " · 3 days". The
  // count is the service's own and is not derived from the two dates.
  auto* first = new PlainLabel(leaveDateRangeText(request.fromDate, request.toDate) + QStringLiteral(" · ") +
                                   formatDayCount(request.days) + l10n.text(daysSuffix),
                               appFont(15, 700), palette::text, inner);
  first->setObjectName(QStringLiteral("leave-request-dates"));
  texts->addWidget(first);
  QString second = request.typeName;
  // An empty reason adds no dash, leaving the type's name alone.
  if (!request.reason.isEmpty()) second += QStringLiteral(" — ") + request.reason;
  auto* secondLine = new PlainLabel(second, appFont(13), palette::mutedText, inner);
  secondLine->setObjectName(QStringLiteral("leave-request-type"));
  texts->addWidget(secondLine);
  if (!request.decisionNote.isEmpty()) {
    auto* box = new TintedPanel(QColor::fromRgb(palette::surfaceMuted), 10, inner);
    auto* note = new PlainLabel(l10n.text(rejectionReason) + QStringLiteral(": ") + request.decisionNote, appFont(13),
                                palette::mutedText, box);
    note->setObjectName(QStringLiteral("leave-request-note"));
    note->setWordWrap(true);
    box->column()->addWidget(note);
    texts->addWidget(box);
  }
  row->addLayout(texts, 1);
  const auto [chipText, tone] = leaveStatusChip(request.status);
  auto* chip = new StatusChip(l10n.text(chipText), tone, {}, true, inner);
  chip->setObjectName(QStringLiteral("leave-request-status"));
  row->addWidget(chip, 0, Qt::AlignTop);
  setContent(inner);
  // A decided or cancelled request gets no action, pointer or hint, so pressing its tile starts
  // nothing.
  if (tappable_) {
    setToolTip(l10n.text(tapToCancel));
    setMouseCursor(Qt::PointingHandCursor);
    // The request is copied into the handler, so it does not depend on the list the tile was built
    // from. The container is looked up at the press, and without one the press does nothing.
    setOnPressed([this, request] {
      platform::ProviderContainer* container = platform::providerContainerOf(this);
      if (container) platform::spawn(cancelPendingLeaveRequest(request, this, *container), leaveScreenTag);
    });
  }
}

// White, tinted while hovered when it can be tapped.
void LeaveRequestTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A tile without an action keeps its plain fill under the pointer.
  const bool hovered = hasAction() && states().testFlag(InteractionState::hovered);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(hovered ? palette::surfaceMuted : palette::surface));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// The fill follows the hover state, so a change has to repaint.
void LeaveRequestTile::onStatesChanged(InteractionStates) { update(); }

// Asks for confirmation, then cancels through the controller. The request is taken by value
// because the coroutine outlives the call, and the tile and container are watched by QPointer
// because a rebuilt list or a closed screen can remove them during either wait.
QCoro::Task<> cancelPendingLeaveRequest(LeaveRequest request, QWidget* tile, platform::ProviderContainer& container) {
  // A disabled tile already has a cancel under way, so a second call ends here.
  if (!tile || !tile->isEnabled()) co_return;
  // Held to the end of the coroutine, so the tile stays disabled through the question, the request
  // and an error message.
  const DisabledWhileRunning running(tile);
  const QPointer<QWidget> guard(tile);
  QPointer<platform::ProviderContainer> owner(&container);
  QCoro::Task<std::optional<bool>> asking = showAppDialog<bool>(tile, buildCancelDialog, false);
  const std::optional<bool> yes = co_await std::move(asking);
  // A dismissed dialog gives no answer and is treated like a refusal. The container is needed to
  // reach the controller, so its loss also ends the flow before anything is sent.
  if (!yes.value_or(false) || !guard || !owner) co_return;
  const std::shared_ptr<LeaveController> controller = owner->read(leaveControllerProvider);
  const platform::Attempted<void> cancelled = co_await platform::attempt(controller->cancelLeaveRequest(request.id));
  // Success is silent here. A failure is reported while the tile still exists, because the message
  // is shown from it.
  if (cancelled || !guard) co_return;
  co_await showResultDialog(guard, false, errorMessage(cancelled.failure(), l10nOf(guard)));
}

// ---- LeaveScreen ----

LeaveScreen::LeaveScreen(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("leave-screen"));
  // The page keeps the callback, so it gets a guarded pointer instead of a bare this.
  QPointer<QWidget> self(this);
  const ScrollingPage page = makeScrollingPage(this, [self] { return awaitLeaveRequests(self); });
  content_ = page.content;
  const AppLocalizations& l10n = l10nOf(this);
  // The bottom margin adds the bar's inset to the usual 16, so the last tile can be scrolled clear
  // of it.
  column_ = makeColumn(content_, 8, QMargins(16, 16, 16, bottomBarInset(this) + 16));
  title_ = new PlainLabel(l10n.text(leaveTitle), appFont(24, 800), palette::text, content_);
  subtitle_ = new PlainLabel(l10n.text(leaveSubtitle), appFont(14), palette::mutedText, content_);
  column_->addWidget(title_);
  column_->addWidget(subtitle_);
  column_->addSpacing(12);

  auto* body = new QHBoxLayout;
  body->setSpacing(24);
  auto* main = makeColumn(nullptr, 12);
  card_ = new LeaveBalanceCard(
      [this] { platform::spawn(openLeaveRequestForm(this, consumer_.container(), card_), leaveScreenTag); }, content_);
  main->addWidget(card_);
  main->addSpacing(8);
  sectionHeader_ = new PlainLabel(l10n.text(myRequests), appFont(13, 600), palette::mutedText, content_);
  sectionHeader_->setObjectName(QStringLiteral("leave-section-header"));
  main->addWidget(sectionHeader_);
  requestsArea_ = new QWidget(content_);
  requestsColumn_ = makeColumn(requestsArea_, 10);
  main->addWidget(requestsArea_);
  main->addStretch(1);
  // The main column and the overview share the width three to two when both are visible.
  body->addLayout(main, 3);

  overviewColumn_ = new QWidget(content_);
  overviewLayout_ = makeColumn(overviewColumn_, 12);
  auto* overviewHeader = new PlainLabel(l10n.text(overviewTitle), appFont(17, 700), palette::text, overviewColumn_);
  overviewLayout_->addWidget(overviewHeader);
  // The stretch sits at index 1 for now; the overview is later inserted at that index, between the
  // header and the stretch.
  overviewLayout_->addStretch(1);
  body->addWidget(overviewColumn_, 2, Qt::AlignTop);
  column_->addLayout(body);
  column_->addStretch(1);
  // The first run registers the watches and puts up the initial state, so it comes after all the
  // widgets it touches exist.
  updateView();
}

// Brings the screen in line with the two providers and the current width. It can run at any time
// after construction, and showRequests() and the overview key keep repeated runs from rebuilding
// unchanged parts.
void LeaveScreen::updateView() {
  // Both providers are watched before any branch, so the screen follows both whatever it ends up
  // showing.
  const platform::AsyncValue<QList<LeaveBalance>> balances = consumer_.watch(leaveBalancesProvider);
  const platform::AsyncValue<QList<LeaveRequest>> requests = consumer_.watch(leaveRequestsProvider);
  // The layout goes by this widget's own width, while the size of the card's number goes by the
  // screen width from 1024 up.
  const bool wide = width() >= wideFrom;
  const std::optional<LeaveBalance> featured =
      balances.hasValue() ? featuredLeaveBalance(balances.value()) : std::nullopt;
  card_->setBalance(featured, screenWidth(this) >= 1024);
  subtitle_->setVisible(wide);
  sectionHeader_->setFont(wide ? appFont(17, 700) : appFont(13, 600));
  sectionHeader_->setColor(QColor::fromRgb(wide ? palette::text : palette::mutedText));
  showRequests(requests);

  // A request state that carries both a value and an error still feeds the overview, even though
  // the list area shows the error.
  const QList<LeaveRequest> loaded = requests.hasValue() ? requests.value() : QList<LeaveRequest>{};
  const bool somethingToShow = featured.has_value() || !loaded.isEmpty();
  // A narrow window hides the overview but keeps it and its key, so widening again with the same
  // data reuses it.
  overviewColumn_->setVisible(wide && somethingToShow);
  if (wide && somethingToShow) {
    // The key covers what the overview displays: the featured balance and the statuses. A change
    // in a request's reason or dates alone therefore does not rebuild it.
    QString key = featured ? featured->typeId + featured->typeName + formatDayCount(featured->remaining) +
                                 formatDayCount(featured->used) + formatDayCount(featured->entitled) +
                                 QString::number(featured->unlimited)
                           : QString();
    // Two requests, one pending and one approved, add "|PENDING|APPROVED". A changed status or a
    // longer list changes the key.
    for (const LeaveRequest& request : loaded) key += QLatin1Char('|') + request.status;
    // The second test builds the overview the first time, before there is one to reuse.
    if (key != overviewKey_ || !overview_) {
      overviewKey_ = key;
      if (overview_) overview_->deleteLater();
      overview_ = new LeaveOverview(featured, loaded, overviewColumn_);
      overviewLayout_->insertWidget(1, overview_);
    }
  }
}

// Shows one of four states in the requests area: loader, error with retry, empty panel or tiles.
// requestsKey_ names the state on screen and shownRequests_ holds the last list received; together
// they tell whether anything has to be rebuilt.
void LeaveScreen::showRequests(const platform::AsyncValue<QList<LeaveRequest>>& requests) {
  const AppLocalizations& l10n = l10nOf(this);
  QString key;
  if (requests.hasValue() && !requests.hasError()) {
    // An equal list already on screen is left alone, which keeps its tiles and any cancel flow
    // running on them. After an error the key differs, so the same list is built again.
    if (requests.value() == shownRequests_ && requestsKey_ == QLatin1String("data")) return;
    shownRequests_ = requests.value();
    key = QStringLiteral("data");
  } else if (requests.hasError()) {
    // The message is part of the key, so a different error replaces the view and a repeat of the
    // same one does not.
    key = QStringLiteral("error:") + errorMessage(requests.error(), l10n);
  } else {
    // Reached with neither a value nor an error, which is the case before the first reply.
    key = QStringLiteral("loading");
  }
  // A new list over the one shown is built afresh (a reload keeps the list shown until it lands).
  if (key == requestsKey_ && requestsState_ && key != QLatin1String("data")) return;
  requestsKey_ = key;
  if (requestsState_) {
    // deleteLater() leaves the widget alive until control returns to the event loop, so it is
    // hidden now to keep the old and new states from showing together. Delayed deletion also
    // spares a retry button or tile whose handler may still be running.
    requestsState_->hide();
    requestsState_->deleteLater();
  }
  auto* state = new QWidget(requestsArea_);
  auto* column = makeColumn(state, 10);
  if (key == QLatin1String("loading")) {
    column->addWidget(new CenteredLoader(16, state));
  } else if (requests.hasError()) {
    auto* error = new ErrorRetryView(
        errorMessage(requests.error(), l10n), [this] { consumer_.invalidate(leaveRequestsProvider); },
        l10n.text(retryText), state);
    error->setObjectName(QStringLiteral("leave-requests-error"));
    error->setMinimumHeight(160);
    column->addWidget(error);
  } else if (shownRequests_.isEmpty()) {
    auto* empty = new TintedPanel(QColor::fromRgb(palette::canvas), 24, state);
    empty->setObjectName(QStringLiteral("leave-empty"));
    auto* text = new PlainLabel(l10n.text(noRequests), appFont(14), palette::mutedText, empty);
    text->setAlignment(Qt::AlignHCenter);
    empty->column()->addWidget(text);
    column->addWidget(empty);
  } else {
    // The tiles keep the order of the list as received; nothing is sorted here.
    for (const LeaveRequest& request : shownRequests_) column->addWidget(new LeaveRequestTile(request, state));
  }
  requestsColumn_->addWidget(state);
  // Remembered so the next change of state can remove it. The tiles and messages are its children
  // and go with it.
  requestsState_ = state;
}

void LeaveScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The wide layout depends on the width, so a resize asks the consumer for an update instead of
  // rebuilding inside the event.
  consumer_.scheduleUpdate();
}

}  // namespace corvel
