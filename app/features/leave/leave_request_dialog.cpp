/*
 * Runs the leave request form from the tap that opens it to the closing message.
 * openLeaveRequestForm fetches the types, builds a LeaveRequestDraft and shows LeaveRequestDialog
 * over it. The draft is the shared state: edits to the type and days go into it and refresh()
 * copies it back to the widgets, while the reason is taken from its field on submission. Flows
 * hold the draft by shared pointer and the widgets by QPointer, because a widget may be gone after
 * any wait. The balances arrive separately through the consumer and may come after the form is
 * open.
 */
#include "app/features/leave/leave_request_dialog.h"

#include "app/auth/session_time.h"
#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/startup/device_clock.h"
#include "app/features/leave/leave_controller.h"
#include "app/ui/tinted_panel.h"
#include "app/features/leave/leave_format.h"
#include "app/features/leave/leave_providers.h"
#include "app/features/leave/leave_repository.h"
#include "app/ui/app_dropdown.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/chip_tone.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/disabled_while_running.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/tinted_panel.h"
#include "platform/async/attempt.h"
#include "platform/async/clock.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace corvel {
namespace {

// The pairs hold the Vietnamese text first and the English second.
constexpr TextPair formTitle{"Xin nghỉ phép", "Request time off"};
constexpr TextPair typeLabel{"Loại phép", "Leave type"};
constexpr TextPair fromLabel{"Từ ngày", "From"};
constexpr TextPair toLabel{"Đến ngày", "To"};
constexpr TextPair reasonLabel{"Lý do", "Reason"};
constexpr TextPair cancelText{"Huỷ", "Cancel"};
constexpr TextPair submitText{"Gửi đơn", "Submit"};
constexpr TextPair noTypes{"Quán chưa cấu hình loại phép nào.", "The shop has not set up any leave types."};
constexpr TextPair submitted{"Đã gửi đơn xin nghỉ", "Leave request submitted"};

const QString leaveFormTag = QStringLiteral("[nghi-phep] ");

// The box of a date field: a rounded border that darkens while hovered.
class DateBox final : public PressableInkTile {
 public:
  explicit DateBox(QWidget* parent) : PressableInkTile(parent) {
    setFixedHeight(44);
    setMouseCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Hover changes the border alone; the fill stays the same.
    const bool hovered = states().testFlag(InteractionState::hovered);
    p.setPen(QPen(QColor::fromRgb(hovered ? palette::mutedText : palette::outline), 1));
    p.setBrush(QColor::fromRgb(palette::surface));
    // Half a pixel in on each side keeps the one-pixel border inside the widget and on whole
    // pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
  // The border colour depends on the hover state, so a change of state has to repaint.
  void onStatesChanged(InteractionStates) override { update(); }
};

// The day is taken after the change to local time, so it turns at the device's midnight. At UTC+7,
// 18:00 UTC on 10 May is already 11 May.
QDate deviceToday(QWidget* view) { return sessionTimeOf(view).clock.now().toLocalTime().date(); }

// Picking a day pops the route with that date; the cancel button dismisses it without one, which
// the caller sees as an empty optional.
QWidget* buildDatePicker(ModalRoute* route, const LeaveDateRange& range) {
  auto* dialog = new AppDialog(route);
  dialog->setObjectName(QStringLiteral("leave-date-picker"));
  auto* calendar = new QCalendarWidget;
  calendar->setObjectName(QStringLiteral("leave-date-calendar"));
  // The limits go in before the selection, so the initial day is set against the range that
  // applies.
  calendar->setDateRange(range.first, range.last);
  calendar->setSelectedDate(range.initial);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // A mouse click emits clicked and the Enter key emits activated, so both are connected. The
  // route is the context object, which ends the connections when it is destroyed.
  QObject::connect(calendar, &QCalendarWidget::clicked, route, [route](QDate date) { route->pop(date); });
  QObject::connect(calendar, &QCalendarWidget::activated, route, [route](QDate date) { route->pop(date); });
  dialog->setContent(calendar);
  auto* cancel = new SecondaryButton(l10nOf(route).text(cancelText));
  cancel->setObjectName(QStringLiteral("leave-date-cancel"));
  cancel->setOnPressed([route] { route->dismiss(); });
  dialog->setActions({cancel});
  dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  return dialog;
}

// The route serves as both the route to pop and the parent widget, which gives the dialog a widget
// to take its language from while it is being built.
QWidget* buildLeaveRequestDialog(ModalRoute* route, const std::shared_ptr<LeaveRequestDraft>& draft,
                                 platform::ProviderContainer* container) {
  return new LeaveRequestDialog(route, draft, *container, route);
}

}  // namespace

// Returns a reference into types, valid while that list is unchanged. The list must not be empty,
// since first() has nothing to return then. With duplicate ids the earlier entry is found.
const LeaveType& LeaveRequestDraft::selectedType() const {
  for (const LeaveType& type : types) {
    if (type.id == selectedTypeId) return type;
  }
  return types.first();
}

QDate sameDayYearsAway(const QDate& day, int years) {
  // For a valid day this can fail just for 29 February: 2024-02-29 plus one year has no
  // 2025-02-29, so the result is 2025-03-01. From 2024 minus four years the day exists and is
  // kept.
  const QDate same(day.year() + years, day.month(), day.day());
  if (same.isValid()) return same;
  return QDate(day.year() + years, 3, 1);
}

// With today at 2024-05-10 and no earliest day, the range is 2023-05-10 to 2025-05-10. With an
// earliest day of 2024-06-01 it starts there and still ends on 2025-05-10, and a current day of
// 2024-05-20 opens on 2024-06-01.
LeaveDateRange leaveDatePickerRange(const QDate& today, const std::optional<QDate>& earliest, const QDate& current) {
  LeaveDateRange range;
  range.first = earliest.value_or(sameDayYearsAway(today, -1));
  // An earliest day more than a year ahead would put the end before the start. std::clamp below
  // needs its bounds in order, so the end is raised to the start and the range is that one day.
  range.last = std::max(sameDayYearsAway(today, 1), range.first);
  range.initial = std::clamp(current, range.first, range.last);
  return range;
}

QCoro::Task<std::optional<QDate>> pickLeaveDate(QWidget* context, LeaveDateRange range) {
  // The range is captured by value, so the builder does not depend on this call's parameter.
  ModalBuilder builder = [range](ModalRoute* route) { return buildDatePicker(route, range); };
  QCoro::Task<std::optional<QDate>> pending = showAppDialog<QDate>(context, std::move(builder), false);
  co_return co_await std::move(pending);
}

LeaveDateField::LeaveDateField(const QString& label, QWidget* parent) : QWidget(parent) {
  auto* column = makeColumn(this, 6);
  label_ = new PlainLabel(label, appFont(13, 600), palette::mutedText, this);
  column->addWidget(label_);
  box_ = new DateBox(this);
  box_->setObjectName(QStringLiteral("leave-date-box"));
  auto* inner = new QWidget;
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(12, 0, 12, 0);
  value_ = new PlainLabel({}, appFont(15), palette::text, inner);
  row->addWidget(value_);
  box_->setContent(inner);
  // The press handler cannot wait, so the picker runs as a spawned task.
  box_->setOnPressed([this] { platform::spawn(pick(), leaveFormTag); });
  column->addWidget(box_);
}

// The shown text changes here and nowhere else after construction. The earliest day is kept for
// the next opening of the picker; it does not alter the date given.
void LeaveDateField::setDate(const QDateTime& date, std::optional<QDate> earliest) {
  date_ = date;
  earliest_ = earliest;
  value_->setText(shownText());
}

QString LeaveDateField::shownText() const { return date_.toString(QStringLiteral("dd/MM/yyyy")); }

// Opens the picker and reports the choice through changed_. The field does not store the picked
// day itself: the owner decides what it means and calls setDate, so a field without a handler
// keeps its old text.
QCoro::Task<> LeaveDateField::pick() {
  const QPointer<LeaveDateField> self(this);
  // A day source given through setToday wins over the session clock. It is asked at each opening,
  // so a form left open past midnight gets the new day.
  const QDate today = today_ ? today_() : deviceToday(this);
  const std::optional<QDate> picked =
      co_await pickLeaveDate(this, leaveDatePickerRange(today, earliest_, date_.date()));
  // The field may have been destroyed while the picker was open, so self is tested before any
  // member is touched.
  if (!self || !picked) co_return;
  // The picked day is passed on as its local midnight; any earlier time of day is dropped.
  if (changed_) changed_(QDateTime(*picked, QTime(0, 0)));
}

// A balance that is not unlimited but has zero days entitled also reads as unlimited, because
// isLimited() wants some days granted. With 8 of 12 days left the English line has the form "Leave
// balance: 8/12 days left", the numbers as formatDayCount writes them.
QString leaveBalanceLineText(const LeaveBalance& balance, bool vietnamese) {
  if (!balance.isLimited()) {
    return vietnamese ? QStringLiteral("Số dư phép: không giới hạn") : QStringLiteral("Leave balance: unlimited");
  }
  const QString numbers = formatDayCount(balance.remaining) + QLatin1Char('/') + formatDayCount(balance.entitled);
  return vietnamese ? QStringLiteral("Số dư phép: còn ") + numbers + QStringLiteral(" ngày")
                    : QStringLiteral("Leave balance: ") + numbers + QStringLiteral(" days left");
}

LeaveRequestDialog::LeaveRequestDialog(ModalRoute* route, std::shared_ptr<LeaveRequestDraft> draft,
                                       platform::ProviderContainer& container, QWidget* parent)
    : AppDialog(parent),
      route_(route),
      draft_(std::move(draft)),
      controller_(container.read(leaveControllerProvider)),
      consumer_(container, this, [this] {
        // The balances are taken into the draft first, because refresh() reads them from there to
        // fill the balance line.
        followBalances();
        refresh();
      }) {
  setObjectName(QStringLiteral("leave-request-dialog"));
  const AppLocalizations& l10n = l10nOf(parent ? parent : this);
  setTitle(l10n.text(formTitle));
  setConstraints(maxWidth, maxHeight);

  auto* content = new QWidget;
  auto* column = makeColumn(content, 14);
  type_ = new AppDropdown<QString>(content);
  type_->setObjectName(QStringLiteral("leave-type"));
  type_->setLabel(l10n.text(typeLabel));
  QList<AppDropdown<QString>::Item> items;
  // The item's value is the type id, which is what the change handler receives and the draft
  // stores.
  for (const LeaveType& type : draft_->types) items.append({type.id, type.name});
  type_->setItems(items);
  type_->setOnChanged([this](const QString& id) {
    draft_->selectedTypeId = id;
    refresh();
  });
  column->addWidget(type_);

  auto* dates = new QHBoxLayout;
  dates->setSpacing(12);
  from_ = new LeaveDateField(l10n.text(fromLabel), content);
  from_->setObjectName(QStringLiteral("leave-from"));
  from_->setOnChanged([this](const QDateTime& date) { pickFrom(date); });
  to_ = new LeaveDateField(l10n.text(toLabel), content);
  to_->setObjectName(QStringLiteral("leave-to"));
  to_->setOnChanged([this](const QDateTime& date) { pickTo(date); });
  dates->addWidget(from_, 1);
  dates->addWidget(to_, 1);
  column->addLayout(dates);

  reason_ = new AppTextField(content, AppTextFieldOptions{.maxLines = 3, .minLines = 3});
  reason_->setObjectName(QStringLiteral("leave-reason"));
  reason_->setLabel(l10n.text(reasonLabel));
  // The field starts from the draft's reason. Later typing stays in the field until submission,
  // and refresh() does not overwrite it.
  reason_->setText(draft_->reason);
  column->addWidget(reason_);

  auto* box = new TintedPanel(toneTint(ChipTone::success), 12, content);
  balanceBox_ = box;
  balanceLine_ = new PlainLabel({}, appFont(13, 600), toneTextColor(ChipTone::success).rgba(), box);
  balanceLine_->setObjectName(QStringLiteral("leave-balance-line"));
  balanceLine_->setWordWrap(true);
  box->column()->addWidget(balanceLine_);
  column->addWidget(box);
  setContent(content);

  cancel_ = new SecondaryButton(l10n.text(cancelText));
  cancel_->setObjectName(QStringLiteral("leave-request-cancel"));
  cancel_->setOnPressed([this] {
    // Leaving is blocked while a request is being sent, so its outcome is still reported here.
    // false tells the opener that nothing was filed.
    if (!draft_->submitting && route_) route_->pop(false);
  });
  submit_ = new PrimaryButton(l10n.text(submitText));
  submit_->setObjectName(QStringLiteral("leave-request-submit"));
  submit_->setOnPressed([this] { platform::spawn(submitLeaveRequest(), leaveFormTag); });
  setActions({cancel_, submit_});
  setPrimaryAction(submit_);
  // The first watch registers the dialog for later balance changes. Both calls come last because
  // refresh() uses the widgets made above.
  followBalances();
  refresh();
}

// Keeps the range in order by moving the last day along. With 5 to 8 May, picking 10 May as the
// start gives 10 to 10 May, while picking 7 May leaves the end at 8 May.
void LeaveRequestDialog::pickFrom(const QDateTime& from) {
  draft_->from = from;
  if (draft_->to.date() < from.date()) draft_->to = from;
  refresh();
}

// The order of the days is not checked here: the end field's picker starts at the first day, which
// refresh() hands it.
void LeaveRequestDialog::pickTo(const QDateTime& to) {
  draft_->to = to;
  refresh();
}

// While no value is there the draft keeps what it has, so a balance already shown does not vanish
// during a reload.
void LeaveRequestDialog::followBalances() {
  const platform::AsyncValue<QList<LeaveBalance>> balances = consumer_.watch(leaveBalancesProvider);
  if (balances.hasValue()) draft_->balances = balances.value();
}

// Copies the draft to the widgets, so it has to run after any change to the draft that should be
// seen. It leaves the draft itself alone.
void LeaveRequestDialog::refresh() {
  const LeaveType& type = draft_->selectedType();
  type_->setValue(type.id);
  // No earliest day is given for the start, so its picker reaches a year back; the end is bound to
  // the chosen start.
  from_->setDate(draft_->from, std::nullopt);
  to_->setDate(draft_->to, draft_->from.date());
  const std::optional<LeaveBalance> balance = leaveBalanceForType(draft_->balances, type);
  // Without a matching balance the whole box is hidden, and the form can still be submitted.
  balanceBox_->setVisible(balance.has_value());
  if (balance) balanceLine_->setText(leaveBalanceLineText(*balance, l10nOf(this).isVietnamese()));
  const bool idle = !draft_->submitting;
  cancel_->setEnabled(idle);
  submit_->setEnabled(idle);
  setBusy(draft_->submitting);
}

// Sends one request at a time and keeps the form open on failure, so the entered values can be
// sent again. The draft and controller are held locally because the dialog may be destroyed while
// the request is under way.
QCoro::Task<> LeaveRequestDialog::submitLeaveRequest() {
  // The flag is set before the first wait, so a second press returns here without sending again.
  if (draft_->submitting) co_return;
  const QPointer<LeaveRequestDialog> self(this);
  const std::shared_ptr<LeaveRequestDraft> draft = draft_;
  draft->reason = reason_->text();
  draft->submitting = true;
  // Set before sending and left set on failure, since a failed reply does not prove that nothing
  // was stored. The opener uses it to decide whether to reload.
  draft->attempted = true;
  refresh();
  const std::shared_ptr<LeaveController> controller = controller_;
  const QString typeId = draft->selectedType().id;
  // The service gets plain days such as "2024-05-10"; the time of day in the draft is left out.
  const QString from = draft->from.date().toString(Qt::ISODate);
  const QString to = draft->to.date().toString(Qt::ISODate);
  // The trimmed text is sent and the draft keeps the text as typed. A reason of spaces alone goes
  // out empty.
  const QString reason = draft->reason.trimmed();
  // The key belongs to the draft, so further tries from the same form go through the same key
  // object. The values are captured by copy, so later edits cannot change a request being sent.
  QCoro::Task<> write = draft->key.runWithKey([controller, typeId, from, to, reason](QString key) {
    return controller->createLeaveRequest(key, typeId, from, to, reason);
  });
  const platform::Attempted<void> sent = co_await platform::attempt(std::move(write));
  if (!self) co_return;
  if (sent) {
    // submitting stays true on success, which keeps the form locked while it closes.
    if (route_) route_->pop(true);
    co_return;
  }
  // The buttons are released before the error is shown, so the form is usable again once that
  // message closes.
  draft->submitting = false;
  refresh();
  QCoro::Task<> shown1 = showResultDialog(this, false, errorMessage(sent.failure(), l10nOf(this)));
  co_await std::move(shown1);
}

// The types are fetched before any dialog appears, which gives the draft the non-empty list it
// needs. A failed fetch or an empty list ends in a message instead of a form.
QCoro::Task<> openLeaveRequestForm(QWidget* screen, platform::ProviderContainer& container, QWidget* control) {
  if (control && !control->isEnabled()) co_return;
  // Lives in the coroutine's frame, so it covers the fetch, the form and the closing message, and
  // ends on every return path.
  const DisabledWhileRunning running(control);
  const QPointer<QWidget> guard(screen);
  QPointer<platform::ProviderContainer> owner(&container);
  const std::shared_ptr<LeaveController> controller = container.read(leaveControllerProvider);
  const platform::Attempted<QList<LeaveType>> fetched = co_await platform::attempt(controller->fetchLeaveTypes());
  // The screen or the container may have gone during the fetch; both are needed from here on.
  if (!guard || !owner) co_return;
  const AppLocalizations& l10n = l10nOf(guard);
  if (!fetched) {
    QCoro::Task<> shown2 = showResultDialog(guard, false, errorMessage(fetched.failure(), l10n));
    co_await std::move(shown2);
    co_return;
  }
  const QList<LeaveType>& types = fetched.value();
  if (types.isEmpty()) {
    QCoro::Task<> shown3 = showResultDialog(guard, false, l10n.text(noTypes));
    co_await std::move(shown3);
    co_return;
  }
  auto draft = std::make_shared<LeaveRequestDraft>();
  draft->types = types;
  draft->selectedTypeId = types.first().id;
  const QDateTime now = sessionTimeOf(guard).clock.now().toLocalTime();
  // Both days start as today on the device, which makes a one-day request the default.
  draft->from = now;
  draft->to = now;
  platform::ProviderContainer* target = owner.data();
  // The builder shares the draft, so it outlives the dialog and can still be read below.
  ModalBuilder builder = [draft, target](ModalRoute* route) { return buildLeaveRequestDialog(route, draft, target); };
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(guard, std::move(builder), false);
  const std::optional<bool> answer = co_await std::move(pending);
  // Runs whether the submission succeeded or failed, and also when the screen has gone, because
  // the controller is held here. A form closed without an attempt costs no reload.
  if (draft->attempted) controller->refreshLeave();
  // A dismissed dialog gives no answer and counts as false, so the success message needs an
  // explicit true and a screen to show it on.
  if (answer.value_or(false) && guard) co_await showResultDialog(guard, true, l10n.text(submitted));
}

}  // namespace corvel
