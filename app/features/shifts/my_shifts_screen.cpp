/*
 * Draws the week page of assigned shifts and runs the decline dialog. MyShiftsScreen holds the
 * week offset, the chosen day and the last assignments seen; each change goes through updateView,
 * which watches the week's provider and replaces the whole week widget only when something visible
 * differs. buildWeek then creates the header, day strip and AssignmentCards from that state. A
 * card's decline button spawns declineAssignment, which asks for a reason, calls the controller
 * and reports the result; the controller's refresh of the week comes back to the screen through
 * its consumer.
 */
#include "app/features/shifts/my_shifts_screen.h"

#include "app/auth/session_time.h"
#include "app/core/errors/error_message.h"
#include "app/core/format/date_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/startup/device_clock.h"
#include "app/features/shifts/my_shifts_controller.h"
#include "app/features/shifts/my_shifts_week.h"
#include "app/features/shifts/shift_repository.h"
#include "app/features/shifts/shifts_providers.h"
#include "app/ui/scroll/scrolling_page.h"
#include "app/ui/tinted_panel.h"
#include "app/features/shifts/week_assignments_provider.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/disabled_while_running.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/scroll/scrolling_page.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/screen_header.h"
#include "app/ui/states/surface_card.h"
#include "app/ui/tinted_panel.h"
#include "platform/async/attempt.h"
#include "platform/async/clock.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <array>
#include <memory>

namespace corvel {
namespace {

constexpr TextPair myShiftsTitle{"Ca của tôi", "My shifts"};
constexpr TextPair monthWord{"Tháng ", "Month "};
constexpr TextPair previousWeek{"Tuần trước", "Previous week"};
constexpr TextPair nextWeek{"Tuần sau", "Next week"};
constexpr TextPair thisWeek{"Tuần này", "This week"};
constexpr TextPair noShifts{"Chưa có ca nào được xếp.", "No upcoming shifts scheduled."};
constexpr TextPair requestLeave{"Xin nghỉ phép", "Request leave"};
constexpr TextPair dayOff{"Ngày nghỉ", "Day off"};
constexpr TextPair offChip{"Nghỉ", "Off"};
constexpr TextPair declinedChip{"Đã từ chối", "Declined"};
constexpr TextPair workingChip{"Đang làm", "Working"};
constexpr TextPair scheduledChip{"Đã xếp", "Scheduled"};
constexpr TextPair pastChip{"Đã qua", "Past"};
constexpr TextPair reasonPrefix{"Lý do: ", "Reason: "};
constexpr TextPair declineShift{"Từ chối ca", "Decline shift"};
constexpr TextPair declineTitle{"Từ chối ca được xếp", "Decline assigned shift"};
constexpr TextPair declineReason{"Lý do từ chối", "Reason for declining"};
constexpr TextPair declineHint{"Ví dụ: trùng lịch học buổi tối", "e.g. evening class clashes"};
constexpr TextPair managerNotified{"Quản lý sẽ nhận được thông báo.", "Your manager will be notified."};
constexpr TextPair cancelText{"Huỷ", "Cancel"};
constexpr TextPair declineSent{"Đã gửi từ chối ca. Quản lý sẽ nhận được thông báo.",
                               "Your decline was sent. Your manager will be notified."};
constexpr TextPair retryText{"Thử lại", "Retry"};
// Monday comes first because the strip indexes this array by the number of days since the week's
// Monday.
constexpr std::array<TextPair, 7> shortWeekdays{
    {{"T2", "Mon"}, {"T3", "Tue"}, {"T4", "Wed"}, {"T5", "Thu"}, {"T6", "Fri"}, {"T7", "Sat"}, {"CN", "Sun"}}};

const QString myShiftsTag = QStringLiteral("[ca] ");

// Waits until the week's future in the view's container completes. It takes a QPointer because the
// view can be gone by the time it runs; without a view or a container it ends at once.
QCoro::Task<void> awaitWeekReload(QPointer<QWidget> view, QDateTime monday) {
  QPointer<platform::ProviderContainer> container = view ? platform::providerContainerOf(view) : nullptr;
  if (!container) co_return;
  QCoro::Task<QList<ShiftAssignment>> reload = container->future(weekAssignmentsProvider(monday));
  (void)co_await std::move(reload);
}

// The week provider is keyed by a date-time, so the watch, the read, the retry and the refresh
// after a decline must all pass the same value for a week. Building each key here, at local
// midnight of the Monday, keeps them equal.
QDateTime mondayKey(const QDate& monday) { return QDateTime(monday, QTime(0, 0)); }

void styleDestructive(SecondaryButton* button) {
  button->setBackground(toneTint(ChipTone::destructive));
  button->setBorderColor(toneTint(ChipTone::destructive));
  button->setForeground(QColor::fromRgb(palette::dangerText));
}

void styleTeal(SecondaryButton* button) {
  button->setBackground(QColor::fromRgb(palette::accentTint));
  button->setBorderColor(QColor::fromRgb(palette::accent));
  button->setForeground(QColor::fromRgb(palette::accentText));
}

// One day of the strip: the short weekday, the day of the month and a dot when it has shifts.
class WeekDayChip final : public PressableInkTile {
 public:
  WeekDayChip(QString weekday, int dayOfMonth, bool selected, bool hasShifts, QWidget* parent)
      : PressableInkTile(parent),
        weekday_(std::move(weekday)),
        day_(dayOfMonth),
        selected_(selected),
        hasShifts_(hasShifts) {
    setMinimumHeight(68);
    setMouseCursor(Qt::PointingHandCursor);
    // The weekday and number are painted rather than held in child labels, so the spoken name has
    // to be set separately.
    setSemanticLabel(weekday_ + u' ' + QString::number(day_));
    setProperty("selected", selected);
    setProperty("hasShifts", hasShifts);
  }

 protected:
  // Paints the whole tile itself from the members and the interaction states. Selection outranks
  // hover and press for the fill, so a selected chip looks the same under the pointer.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const InteractionStates now = states();
    const bool active = now.testFlag(InteractionState::hovered) || now.testFlag(InteractionState::pressed);
    const QColor fill = selected_ ? QColor::fromRgb(palette::accentStrong)
                                  : QColor::fromRgb(active ? palette::surfaceMuted : palette::surface);
    p.setPen(QPen(selected_ ? QColor::fromRgb(palette::accentStrong) : QColor::fromRgb(palette::outline), 1));
    p.setBrush(fill);
    // Pulled in by one pixel so the outline and the wider focus ring, whose pen reaches one pixel
    // outside the box, stay within the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.drawRoundedRect(box, 14, 14);
    if (now.testFlag(InteractionState::focused)) {
      p.setPen(QPen(QColor::fromRgb(palette::accent), 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(box, 14, 14);
    }
    p.setFont(appFont(12, 600));
    p.setPen(selected_ ? QColor::fromRgb(palette::onAccent) : QColor::fromRgb(palette::mutedText));
    p.drawText(QRectF(0, 8, width(), 18), Qt::AlignHCenter, weekday_);
    // The number shrinks with the chip so two digits still fit when seven chips share a narrow
    // window: a width of 33 gives size 15, and from about 40 up it stays at 18.
    p.setFont(appFont(std::min(18.0, width() / 2.2), 800));
    p.setPen(selected_ ? QColor::fromRgb(palette::onAccent) : QColor::fromRgb(palette::text));
    p.drawText(QRectF(0, 26, width(), 24), Qt::AlignHCenter, QString::number(day_));
    if (hasShifts_) {
      p.setPen(Qt::NoPen);
      p.setBrush(selected_ ? QColor::fromRgb(palette::onAccent) : QColor::fromRgb(palette::accent));
      // At the minimum height of 68 the centre is at 58 and the dot covers 55 to 61, clear of the
      // number's box, which ends at 50.
      p.drawEllipse(QPointF(width() / 2.0, height() - 10), 3, 3);
    }
  }
  // Hover, press and focus show only in paintEvent, so each state change needs a repaint.
  void onStatesChanged(InteractionStates) override { update(); }

 private:
  QString weekday_;
  int day_;
  bool selected_;
  bool hasShifts_;
};

// Builds the dialog for one decline. It closes with true from the confirm button and false from
// cancel, while the typed text travels separately through `reason`, which the waiting coroutine
// reads after the dialog has closed.
QWidget* buildDeclineDialog(ModalRoute* route, const QString& summary, const std::shared_ptr<QString>& reason) {
  auto* dialog = new AppDialog(route);
  dialog->setObjectName(QStringLiteral("decline-shift-dialog"));
  const AppLocalizations& l10n = l10nOf(route);
  dialog->setTitle(l10n.text(declineTitle));
  dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  auto* content = new QWidget;
  auto* column = makeColumn(content, 12);
  auto* box = new TintedPanel(QColor::fromRgb(palette::surfaceMuted), 12, content);
  auto* line = new PlainLabel(summary, appFont(14, 700), palette::text, box);
  line->setWordWrap(true);
  box->column()->addWidget(line);
  column->addWidget(box);
  auto* field = new AppTextField(content, AppTextFieldOptions{.maxLines = 3, .minLines = std::nullopt});
  field->setObjectName(QStringLiteral("decline-shift-reason"));
  field->setLabel(l10n.text(declineReason));
  field->setHint(l10n.text(declineHint));
  field->setMaxLength(500);
  // The handler holds its own share of the string and stores each edit in it, so the last text is
  // still there once the field is destroyed.
  QObject::connect(field, &AppTextField::changed, field, [reason](const QString& text) { *reason = text; });
  column->addWidget(field);
  column->addWidget(new PlainLabel(l10n.text(managerNotified), appFont(13), palette::mutedText, content));
  dialog->setContent(content);
  auto* cancel = new SecondaryButton(l10n.text(cancelText));
  cancel->setObjectName(QStringLiteral("decline-shift-cancel"));
  cancel->setOnPressed([route] { route->pop(false); });
  auto* confirm = new SecondaryButton(l10n.text(declineShift));
  confirm->setObjectName(QStringLiteral("decline-shift-confirm"));
  styleDestructive(confirm);
  confirm->setOnPressed([route] { route->pop(true); });
  dialog->setActions({cancel, confirm});
  return dialog;
}

}  // namespace

// ---- AssignmentCard ----

AssignmentCard::AssignmentCard(std::optional<ShiftAssignment> assignment, QString dayLabel, QDate day, QDateTime now,
                               QDate weekStart, QWidget* parent)
    : QWidget(parent) {
  // A day-off card has no assignment id, so its day makes the name unique instead.
  setObjectName(assignment ? QStringLiteral("assignment-card-") + assignment->id
                           : QStringLiteral("assignment-day-off-") + dateKey(day));
  const AppLocalizations& l10n = l10nOf(parent);
  ChipTone tone = ChipTone::neutral;
  QString reason;
  bool declinable = false;
  if (!assignment) {
    title_ = QStringLiteral("—");
    timeLine_ = l10n.text(dayOff);
    chipLabel_ = l10n.text(offChip);
  } else {
    title_ = assignment->shiftName.isEmpty() ? QStringLiteral("—") : assignment->shiftName;
    timeLine_ = assignment->startTime + QStringLiteral(" – ") + assignment->endTime;
    // Marks an end on the next day by the same text comparison shiftWindowOf uses: 22:00 to 06:00
    // shows as "22:00 – 06:00 (+1)".
    if (QString::compare(assignment->endTime, assignment->startTime, Qt::CaseSensitive) < 0) {
      timeLine_ += QStringLiteral(" (+1)");
    }
    // A rejection is tested before the clock, so a declined shift reads as declined whether its
    // time is ahead, running or over.
    if (assignment->rejectedAt) {
      chipLabel_ = l10n.text(declinedChip);
      tone = ChipTone::destructive;
      reason = assignment->rejectReason.trimmed();
    } else {
      switch (shiftCardStateOf(*assignment, day, now)) {
        case ShiftCardState::working:
          chipLabel_ = l10n.text(workingChip);
          tone = ChipTone::success;
          break;
        case ShiftCardState::scheduled:
          chipLabel_ = l10n.text(scheduledChip);
          tone = ChipTone::success;
          break;
        // Keeps the neutral tone set at the top, the same as a day off.
        case ShiftCardState::past: chipLabel_ = l10n.text(pastChip); break;
      }
    }
    // Whether the button shows is decided by this call alone, not by the chip chosen above.
    declinable = canDeclineAssignment(*assignment, day, now);
  }
  auto* inner = new QWidget(this);
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  auto* texts = makeColumn(nullptr, 4);
  auto* label = new PlainLabel(dayLabel, appFont(12), palette::mutedText, inner);
  label->setWordWrap(true);
  texts->addWidget(label);
  auto* title = new PlainLabel(title_, appFont(16, 700), palette::text, inner);
  title->setObjectName(QStringLiteral("assignment-title"));
  title->setWordWrap(true);
  texts->addWidget(title);
  auto* time = new PlainLabel(timeLine_, appFont(14), palette::mutedText, inner);
  time->setObjectName(QStringLiteral("assignment-time"));
  texts->addWidget(time);
  // Only a rejected assignment can have filled this, and a reason of nothing but spaces was
  // trimmed to empty, so no bare prefix appears.
  if (!reason.isEmpty()) {
    auto* why = new PlainLabel(l10n.text(reasonPrefix) + reason, appFont(13), palette::mutedText, inner);
    why->setObjectName(QStringLiteral("assignment-reason"));
    why->setWordWrap(true);
    texts->addWidget(why);
  }
  row->addLayout(texts, 1);
  auto* end = makeColumn(nullptr, 8);
  auto* chip = new StatusChip(chipLabel_, tone, {}, true, inner);
  chip->setObjectName(QStringLiteral("assignment-chip"));
  end->addWidget(chip, 0, Qt::AlignRight);
  if (declinable) {
    auto* decline = new SecondaryButton(l10n.text(declineShift), inner);
    decline->setObjectName(QStringLiteral("assignment-decline"));
    decline->setButtonHeight(32);
    styleDestructive(decline);
    const QString summary = title_ + QStringLiteral(" · ") + dayLabel + QStringLiteral(" · ") + timeLine_;
    // Copied because the press comes long after the constructor's parameters are gone. The Monday
    // key is likewise fixed now, so the refresh targets the week this card was built for.
    const ShiftAssignment shift = *assignment;
    const QDateTime monday = mondayKey(weekStart);
    decline->setOnPressed([this, shift, summary, monday] {
      // Looked up at the press, when the card sits in its final widget tree. The task is spawned
      // because a press handler cannot wait for it.
      platform::ProviderContainer* container = platform::providerContainerOf(this);
      if (container) platform::spawn(declineAssignment(this, *container, shift, summary, monday), myShiftsTag);
    });
    end->addWidget(decline, 0, Qt::AlignRight);
  }
  end->addStretch(1);
  row->addLayout(end);
  makeColumn(this)->addWidget(new SurfaceCard(inner, 16, this));
}

QCoro::Task<> declineAssignment(QWidget* card, platform::ProviderContainer& container, ShiftAssignment assignment,
                                QString summary, QDateTime weekStart) {
  // The card stays disabled for as long as this coroutine runs, so a second call for the same card
  // ends here and cannot open another dialog or send the request twice.
  if (!card || !card->isEnabled()) co_return;
  const DisabledWhileRunning running(card);
  // Both the card and the container can be destroyed while the dialog or the request is pending.
  // Each is therefore held weakly and tested after a wait before it is used again.
  const QPointer<QWidget> guard(card);
  QPointer<platform::ProviderContainer> owner(&container);
  auto reason = std::make_shared<QString>();
  ModalBuilder builder = [summary, reason](ModalRoute* route) { return buildDeclineDialog(route, summary, reason); };
  QCoro::Task<std::optional<bool>> asking = showAppDialog<bool>(card, std::move(builder), false);
  const std::optional<bool> yes = co_await std::move(asking);
  const QString text = reason->trimmed();
  // Stops when the dialog was cancelled or closed without a result, or when the card or container
  // went away meanwhile. Nothing has been sent at this point.
  if (!yes.value_or(false) || !guard || !owner) co_return;
  // The successful decline refreshes the week, which can replace this card before the result is
  // shown. The result dialog therefore hangs on the window, and the window and texts are fetched
  // while the card still exists.
  const QPointer<QWidget> root(guard->window());
  const AppLocalizations& l10n = l10nOf(guard);
  const std::shared_ptr<MyShiftsController> controller = owner->read(myShiftsControllerProvider);
  // attempt turns a failed request into a value, so the failure can be shown in a dialog instead
  // of leaving the coroutine as an exception.
  const platform::Attempted<void> declined =
      co_await platform::attempt(controller->declineAssignment(assignment.id, text, weekStart));
  if (!root) co_return;
  if (declined) {
    co_await showResultDialog(root, true, l10n.text(declineSent));
  } else {
    co_await showResultDialog(root, false, errorMessage(declined.failure(), l10n));
  }
}

// ---- MyShiftsScreen ----

MyShiftsScreen::MyShiftsScreen(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("my-shifts-screen"));
  // The page keeps this callback, so it tracks the screen weakly rather than capturing `this`.
  QPointer<QWidget> self(this);
  const ScrollingPage page = makeScrollingPage(this, [self] {
    auto* screen = qobject_cast<MyShiftsScreen*>(self.data());
    // The invalid date stands in only when the screen is gone, and then awaitWeekReload returns on
    // the null view before using it.
    return awaitWeekReload(self, screen ? mondayKey(screen->weekStartDate()) : QDateTime());
  });
  column_ = makeColumn(page.content, 0, QMargins(16, 16, 16, bottomBarInset(this) + 16));
  // updateView inserts the week at index 0, above this stretch, which takes the spare height and
  // keeps a short week at the top.
  column_->addStretch(1);
  updateView();
}

QDate MyShiftsScreen::weekStartDate() {
  // Computed from the clock on each call rather than stored, so offset 0 moves on by itself when a
  // new week begins. On a Wednesday, offset -1 gives the Monday nine days back.
  const QDate today = sessionTimeOf(this).clock.now().toLocalTime().date();
  return mondayOf(today).addDays(7 * weekOffset_);
}

// Worked out from the screen's own width because the column count is needed before the list
// exists. With side margins of 16 each, a width of 600 gives 568; the clamp keeps a very small
// widget from going negative.
int MyShiftsScreen::listWidth() const {
  const QMargins margins = column_->contentsMargins();
  return std::max(0, width() - margins.left() - margins.right());
}

void MyShiftsScreen::setWeekOffset(int offset) {
  // The chosen day is left as it is; shownDayOf settles which day to show for the new offset.
  weekOffset_ = offset;
  updateView();
}

void MyShiftsScreen::selectDay(const QDate& day) {
  selectedDay_ = day;
  updateView();
}

// The single path for redrawing: the constructor, the consumer, the navigator and the day chips
// all end here. It watches the current week, sums up what would be drawn in a signature and swaps
// the week widget only when that or the assignments changed.
void MyShiftsScreen::updateView() {
  const QDateTime now = sessionTimeOf(this).clock.now().toLocalTime();
  const QDate weekStart = weekStartDate();
  const platform::AsyncValue<QList<ShiftAssignment>> week =
      consumer_.watch(weekAssignmentsProvider(mondayKey(weekStart)));
  // A load that failed and is retried is still loading: the error shows once the retries end.
  const bool failed = week.hasError() && !week.isLoading();
  // The error text is part of the state, so a different failure also redraws the page.
  const QString state = failed            ? QStringLiteral("error:") + errorMessage(week.error(), l10nOf(this))
                        : week.hasValue() ? QStringLiteral("data")
                                          : QStringLiteral("loading");
  // Must be compared before the next line overwrites the stored list. The signature says only
  // "data", so without this flag a refresh with different assignments would go unnoticed.
  const bool changed = week.hasValue() && week.value() != shownAssignments_;
  if (week.hasValue()) shownAssignments_ = week.value();
  const QDate shown = shownDayOf(selectedDay_, weekStart, weekOffset_, now.date());
  // Holds what the drawing depends on besides the assignments. The minute is there because card
  // states depend on the time, and the width counts only through the column number and the wide
  // flag, so most resize steps leave the widget alone.
  const QString signature = QStringList{dateKey(weekStart),
                                        dateKey(shown),
                                        dateKey(now.date()),
                                        state,
                                        now.toString(QStringLiteral("HH:mm")),
                                        QString::number(weekAssignmentColumns(listWidth())),
                                        QString::number(width() >= wideFrom),
                                        l10nOf(this).localeName()}
                                .join(QLatin1Char('|'));
  // The test of week_ lets the first call through and rebuilds if the widget has been destroyed
  // elsewhere.
  if (signature == weekSignature_ && week_ && !changed) return;
  weekSignature_ = signature;
  QWidget* built = buildWeek();
  if (week_) {
    column_->removeWidget(week_);
    // Deletion is deferred because this often runs inside the press handler of a chip or button
    // that belongs to the old week; deleting it at once would destroy the sender during its own
    // call.
    week_->deleteLater();
  }
  week_ = built;
  column_->insertWidget(0, built);
}

QWidget* MyShiftsScreen::buildWeek() {
  const AppLocalizations& l10n = l10nOf(this);
  const QDateTime now = sessionTimeOf(this).clock.now().toLocalTime();
  const QDate today = now.date();
  const QDate weekStart = weekStartDate();
  const QDate weekEnd = weekStart.addDays(6);
  const QDate shown = shownDayOf(selectedDay_, weekStart, weekOffset_, today);
  const bool wide = width() >= wideFrom;
  // A plain read is enough, since updateView has already subscribed to this same key.
  const platform::AsyncValue<QList<ShiftAssignment>> week =
      consumer_.read(weekAssignmentsProvider(mondayKey(weekStart)));
  // Empty until the first load brings a value, so the strip is drawn without dots meanwhile.
  const QMap<QString, QList<ShiftAssignment>> byDay =
      groupAssignmentsByDay(week.hasValue() ? week.value() : QList<ShiftAssignment>{});

  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("my-shifts-week"));
  auto* column = makeColumn(area, 16);

  // Header: the title with the refresh, the month under it (wide) or in a pill beside it.
  auto* titleBox = new QWidget(area);
  auto* titleColumn = makeColumn(titleBox, 4);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(12);
  titleRow->addWidget(new PlainLabel(l10n.text(myShiftsTitle), appFont(24, 800), palette::text, titleBox));
  // Follows the shown day, not the Monday, so in a week that spans two months the label changes
  // with the chosen day.
  const QString month = l10n.text(monthWord) + QString::number(shown.month());
  if (!wide) {
    auto* pill = new StatusChip(month, ChipTone::primary, {}, false, titleBox);
    // The wide layout gives its line the same name; only one of the two exists in a build.
    pill->setObjectName(QStringLiteral("my-shifts-month"));
    titleRow->addWidget(pill, 0, Qt::AlignVCenter);
  }
  titleRow->addStretch(1);
  titleColumn->addLayout(titleRow);
  if (wide) {
    auto* line = new PlainLabel(month + QLatin1Char('/') + QString::number(shown.year()), appFont(14),
                                palette::mutedText, titleBox);
    line->setObjectName(QStringLiteral("my-shifts-month"));
    titleColumn->addWidget(line);
  }
  column->addWidget(new ScreenHeader(titleBox, area));

  // The week navigator.
  auto* navigator = new QHBoxLayout;
  navigator->setSpacing(8);
  auto* previous = new SecondaryButton({}, area);
  previous->setObjectName(QStringLiteral("week-previous"));
  previous->setIconName(QStringLiteral("chevron_left"));
  previous->setToolTip(l10n.text(previousWeek));
  previous->setOnPressed([this] { setWeekOffset(weekOffset_ - 1); });
  navigator->addWidget(previous);
  auto* range = new PlainLabel(
      weekStart.toString(QStringLiteral("dd/MM")) + QStringLiteral(" – ") + weekEnd.toString(QStringLiteral("dd/MM")),
      appFont(16, 700), palette::text, area);
  range->setObjectName(QStringLiteral("week-range"));
  range->setAlignment(Qt::AlignCenter);
  navigator->addWidget(range, 1);
  // Offered only away from the current week. Changing the offset changes the week's start and with
  // it the signature, so the button comes and goes with the rebuild.
  if (weekOffset_ != 0) {
    auto* back = new SecondaryButton(l10n.text(thisWeek), area);
    back->setObjectName(QStringLiteral("week-this"));
    back->setOnPressed([this] { setWeekOffset(0); });
    navigator->addWidget(back);
  }
  auto* next = new SecondaryButton({}, area);
  next->setObjectName(QStringLiteral("week-next"));
  next->setIconName(QStringLiteral("chevron_right"));
  next->setToolTip(l10n.text(nextWeek));
  next->setOnPressed([this] { setWeekOffset(weekOffset_ + 1); });
  navigator->addWidget(next);
  column->addLayout(navigator);

  // The day strip.
  auto* strip = new QHBoxLayout;
  strip->setSpacing(wide ? 12 : 8);
  for (int i = 0; i < 7; ++i) {
    const QDate day = weekStart.addDays(i);
    const bool hasShifts = !byDay.value(dateKey(day)).isEmpty();
    auto* chip =
        new WeekDayChip(l10n.text(shortWeekdays.at(i)), day.day(), dateKey(day) == dateKey(shown), hasShifts, area);
    chip->setObjectName(QStringLiteral("week-day-") + dateKey(day));
    // The day is captured by value, so each chip selects its own date after the loop has ended.
    chip->setOnPressed([this, day] { selectDay(day); });
    strip->addWidget(chip, 1);
  }
  column->addLayout(strip);

  // The week's state.
  if (week.hasError() && !week.isLoading()) {
    auto* error = new QWidget(area);
    error->setObjectName(QStringLiteral("shifts-error"));
    auto* errorColumn = makeColumn(error, 12, QMargins(16, 24, 16, 24));
    errorColumn->addWidget(new IconView(QStringLiteral("error_outline"), 40, QColor::fromRgb(palette::danger), error),
                           0, Qt::AlignHCenter);
    auto* message = new PlainLabel(errorMessage(week.error(), l10n), appFont(14), palette::mutedText, error);
    message->setAlignment(Qt::AlignHCenter);
    message->setWordWrap(true);
    errorColumn->addWidget(message);
    auto* retry = new SecondaryButton(l10n.text(retryText), error);
    retry->setObjectName(QStringLiteral("shifts-retry"));
    const QDateTime monday = mondayKey(weekStart);
    // Drops the failed result of the week on screen. The consumer watches that key, so the new
    // load comes back through updateView.
    retry->setOnPressed([this, monday] { consumer_.invalidate(weekAssignmentsProvider(monday)); });
    errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
    column->addWidget(error);
  } else if (!week.hasValue()) {
    column->addWidget(new CenteredLoader(24, area));
  } else if (byDay.isEmpty()) {
    auto* empty = new EmptyStateView(l10n.text(noShifts), QStringLiteral("calendar_month"), std::nullopt, true, area);
    empty->setObjectName(QStringLiteral("my-shifts-empty"));
    column->addWidget(empty);
  } else {
    auto* list = new QWidget(area);
    list->setObjectName(QStringLiteral("week-assignment-list"));
    // Uses the same width and function as the signature, so a resize that changes the column count
    // also rebuilds the grid.
    const int columns = weekAssignmentColumns(listWidth());
    list->setProperty("columns", columns);
    auto* grid = new QGridLayout(list);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(wide ? 20 : 16);
    // Equal stretch keeps the columns the same width even when the cards fill only some of them.
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    int index = 0;
    // Days before the shown one get no card: with Friday shown, the list covers Friday to Sunday.
    // The index runs on across days, so cards fill row after row; with two columns, index 3 lands
    // in row 1, column 1.
    for (QDate day = shown; day <= weekEnd; day = day.addDays(1)) {
      const QString label = weekDayLabel(day, today, l10n);
      const QList<ShiftAssignment> shifts = byDay.value(dateKey(day));
      if (shifts.isEmpty()) {
        grid->addWidget(new AssignmentCard(std::nullopt, label, day, now, weekStart, list), index / columns,
                        index % columns);
        ++index;
      }
      for (const ShiftAssignment& shift : shifts) {
        grid->addWidget(new AssignmentCard(shift, label, day, now, weekStart, list), index / columns, index % columns);
        ++index;
      }
    }
    column->addWidget(list);
  }

  auto* leave = new SecondaryButton(l10n.text(requestLeave), area);
  leave->setObjectName(QStringLiteral("my-shifts-request-leave"));
  styleTeal(leave);
  leave->setOnPressed([this] {
    // Without a router around the screen the press does nothing.
    if (platform::Router* router = platform::Router::of(this)) router->go(QStringLiteral("/me/leave"));
  });
  if (wide) {
    leave->setFixedWidth(220);
    column->addWidget(leave, 0, Qt::AlignLeft);
  } else {
    column->addWidget(leave);
  }
  return area;
}

void MyShiftsScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The column count and the wide layout depend on the width, so a resize asks the consumer for an
  // update; the signature check then decides whether anything is rebuilt.
  consumer_.scheduleUpdate();
}

}  // namespace corvel
