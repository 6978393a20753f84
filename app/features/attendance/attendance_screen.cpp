/*
 * Shows one month of attendance on a scrolling page and replaces the month's widget when what it
 * displays changes. The constructor places the strip and the banner once; updateView then watches
 * the month's history, condenses the visible state into a signature, and has buildMonth and
 * rebuildMonth produce and swap in a new widget when the signature or the records differ. The
 * consumer's callback, a picked month, a resize and a language change lead back to updateView. The
 * picker is an awaited dialog whose date becomes selectedMonth_, which decides the provider key.
 */
#include "app/features/attendance/attendance_screen.h"

#include "app/auth/session_time.h"
#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_day_row.h"
#include "app/features/attendance/attendance_month.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_out_claim_banner.h"
#include "app/features/attendance/on_shift_strip.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/flow_layout.h"
#include "app/ui/form_factor.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/scroll/scrolling_page.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/empty_state_view.h"
#include "platform/async/clock.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {
namespace {

constexpr TextPair titleText{"Chấm công", "Attendance"};
constexpr TextPair dailyHistory{" • lịch sử chấm công theo ngày", " • daily attendance history"};
constexpr TextPair noShifts{"Chưa có ca nào trong tháng này.", "No shifts this month."};
constexpr TextPair previousDays{"Ngày trước", "Previous days"};
constexpr TextPair pickMonthTitle{"Chọn tháng", "Pick a month"};
constexpr TextPair monthPickerCancel{"Huỷ", "Cancel"};

// Both parameters are taken by value, so the coroutine frame keeps its own copies across the
// co_await. A null view ends the task at once, before the key is used. A failed load is rethrown
// to whoever awaits this task.
QCoro::Task<void> awaitMonthReload(QPointer<QWidget> view, QString key) {
  QPointer<platform::ProviderContainer> container = view ? platform::providerContainerOf(view) : nullptr;
  if (!container) co_return;
  QCoro::Task<QList<AttendanceRecord>> reload = container->future(attendanceHistoryProvider(key));
  (void)co_await std::move(reload);
}

// Each chip closes the route with its own date and Cancel dismisses it without one. The popped
// value has to be a QDate, because pickAttendanceMonth awaits showAppDialog<QDate>.
QWidget* buildMonthPicker(ModalRoute* route, const QDate& shown, const QDate& today) {
  auto* dialog = new AppDialog(route);
  dialog->setObjectName(QStringLiteral("attendance-month-dialog"));
  const AppLocalizations& l10n = l10nOf(route);
  dialog->setTitle(l10n.text(pickMonthTitle));
  dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  auto* chips = new QWidget;
  auto* flow = new FlowLayout(chips, 8, 8);
  for (const QDate& month : attendanceMonthChoices(today)) {
    auto* chip = new SecondaryButton(attendanceMonthLabel(month, today, l10n), chips);
    // March 2025 gives "month-choice-2025-03".
    chip->setObjectName(QStringLiteral("month-choice-") + month.toString(QStringLiteral("yyyy-MM")));
    // Whole dates are compared, so a chip is marked only when `shown` is exactly its day; being in
    // the same month is not enough. shownMonth passes the first of the month when nothing was
    // picked.
    const bool selected = month == shown;
    chip->setProperty("selected", selected);
    chip->setButtonHeight(36);
    chip->setBackground(QColor::fromRgb(selected ? palette::accent : palette::surfaceMuted));
    chip->setForeground(QColor::fromRgb(selected ? palette::onAccent : palette::text));
    chip->setBorderColor(QColor::fromRgb(selected ? palette::accent : palette::surfaceMuted));
    // `month` is captured by copy, since the loop's reference is gone by the time the chip is
    // pressed.
    chip->setOnPressed([route, month] { route->pop(month); });
    flow->addWidget(chip);
  }
  dialog->setContent(chips);
  auto* cancel = new SecondaryButton(l10n.text(monthPickerCancel));
  cancel->setObjectName(QStringLiteral("attendance-month-cancel"));
  cancel->setOnPressed([route] { route->dismiss(); });
  dialog->setActions({cancel});
  return dialog;
}

// The side column's width of the wide layout.
int sideColumnWidth(int width, int gap) {
  // 42 % of the width, held between 320 and 440: 700 gives 294, raised to 320; 1200 gives 504,
  // lowered to 440.
  const int preferred = std::clamp(int(width * 0.42), 320, 440);
  // The half-width limit wins over the minimum of 320, so the main column is never the narrower
  // one. At width 600 and gap 24 the result is 288.
  return std::min(preferred, (width - gap) / 2);
}

}  // namespace

QCoro::Task<std::optional<QDate>> pickAttendanceMonth(QWidget* context, QDate shown, QDate today) {
  // The dates are captured by value, so the builder does not depend on this coroutine's
  // parameters.
  ModalBuilder builder = [shown, today](ModalRoute* route) { return buildMonthPicker(route, shown, today); };
  QCoro::Task<std::optional<QDate>> pending = showAppDialog<QDate>(context, std::move(builder), false);
  co_return co_await std::move(pending);
}

// The order matters: updateView reads column_ for the width and inserts the month before the final
// stretch, so the column must be complete before it is called.
AttendanceScreen::AttendanceScreen(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("attendance-screen"));
  // The reload callback may run after the screen is gone. The guarded pointer then yields null,
  // the key stays empty, and awaitMonthReload returns without using it. Otherwise the month is
  // read when the reload starts, so it follows the picker.
  QPointer<QWidget> self(this);
  const ScrollingPage page = makeScrollingPage(this, [self] {
    auto* screen = qobject_cast<AttendanceScreen*>(self.data());
    return awaitMonthReload(self, screen ? attendanceMonthKey(screen->shownMonth()) : QString());
  });
  content_ = page.content;
  column_ = makeColumn(content_, 16, QMargins(16, 16, 16, bottomBarInset(this) + 16));
  column_->addWidget(new OnShiftStrip(content_));
  column_->addWidget(new ClockOutClaimBanner(content_));
  // The stretch takes the spare height and stays the last item; rebuildMonth relies on that
  // position.
  column_->addStretch(1);
  updateView();
}

// The day changes at local midnight: at UTC+7, 17:30 UTC on the 3rd already counts as the 4th.
QDate AttendanceScreen::today() { return sessionTimeOf(this).clock.now().toLocalTime().date(); }

// Without a picked month the result is derived anew on each call, so the screen moves on when a
// new month begins. On 17 March it is 1 March. A picked month stays until another is picked.
QDate AttendanceScreen::shownMonth() {
  if (selectedMonth_) return *selectedMonth_;
  const QDate now = today();
  return QDate(now.year(), now.month(), 1);
}

// Measured from the screen and the column's margins, so it works before any month widget exists.
// With 16 on each side, a screen of 632 gives 600, which is just wide; a screen narrower than its
// margins gives 0.
int AttendanceScreen::monthWidth() const {
  const QMargins margins = column_->contentsMargins();
  return std::max(0, width() - margins.left() - margins.right());
}

void AttendanceScreen::updateView() {
  const QDate now = today();
  const QDate month = shownMonth();
  const QString key = attendanceMonthKey(month);
  const platform::AsyncValue<QList<AttendanceRecord>> history = consumer_.watch(attendanceHistoryProvider(key));
  QString state;
  // Compared before shownRecords_ is replaced below; afterwards the two lists would be equal and
  // new records would go unnoticed.
  const bool changed = history.hasValue() && history.value() != shownRecords_;
  // An error takes precedence over a value that is still held, and buildMonth applies the same
  // rule.
  if (history.hasValue() && !history.hasError()) {
    state = QStringLiteral("data");
    shownRecords_ = history.value();
  } else if (history.hasError()) {
    state = QStringLiteral("error:") + errorMessage(history.error(), l10nOf(this));
  } else {
    state = QStringLiteral("loading");
  }
  // Holds what the month's look depends on apart from the records, which `changed` covers. A
  // narrow page that is loading ends in "|2025-03-17|loading|0|0" plus the locale name. The date
  // is included because labels and cards are built relative to today.
  const QString signature = key + QLatin1Char('|') + now.toString(Qt::ISODate) + QLatin1Char('|') + state +
                            QLatin1Char('|') + QString::number(monthWidth() >= wideFrom) + QLatin1Char('|') +
                            QString::number(screenWidth(this) >= 1024) + l10nOf(this).localeName();
  // month_ is null on the first call, which forces a build even if the signature matched.
  if (signature == monthSignature_ && month_ && !changed) return;
  rebuildMonth(signature, buildMonth(month, now));
}

// removeWidget only takes the old month out of the layout, so it must be deleted separately.
// deleteLater postpones that, because the call can originate from a button inside the old month.
void AttendanceScreen::rebuildMonth(const QString& signature, QWidget* month) {
  monthSignature_ = signature;
  if (month_) {
    column_->removeWidget(month_);
    month_->deleteLater();
  }
  month_ = month;
  // With strip, banner and stretch the count is 3, so the month goes to index 2, just before the
  // stretch.
  column_->insertWidget(column_->count() - 1, month);
}

// Returns an area owned by content_ but not yet in the column; rebuildMonth inserts it. Loading,
// error and empty months return early with the header on top.
QWidget* AttendanceScreen::buildMonth(const QDate& month, const QDate& now) {
  const AppLocalizations& l10n = l10nOf(this);
  const bool wide = monthWidth() >= wideFrom;
  const platform::AsyncValue<QList<AttendanceRecord>> history =
      consumer_.read(attendanceHistoryProvider(attendanceMonthKey(month)));
  auto* area = new QWidget(content_);
  area->setObjectName(QStringLiteral("attendance-month"));

  // The header: the title and the picker's pill, and on wide pages the line under them.
  auto* header = new QWidget(area);
  header->setObjectName(QStringLiteral("attendance-header"));
  auto* headerColumn = makeColumn(header, 4);
  auto* titleRow = new QHBoxLayout;
  auto* title = new PlainLabel(l10n.text(titleText), appFont(wide ? 26 : 22, 800), palette::text, header);
  titleRow->addWidget(title, 1);
  const QString label = attendanceMonthLabel(month, now, l10n);
  auto* picker = new SecondaryButton(label, header);
  picker->setObjectName(QStringLiteral("attendance-month-button"));
  picker->setIconName(QStringLiteral("calendar_month"));
  picker->setButtonHeight(36);
  // A button handler cannot await, so the task is handed to spawn.
  picker->setOnPressed([this] { platform::spawn(openMonthPicker(), QStringLiteral("[cham-cong] ")); });
  titleRow->addWidget(picker);
  headerColumn->addLayout(titleRow);
  if (wide) {
    headerColumn->addWidget(new PlainLabel(label + l10n.text(dailyHistory), appFont(14), palette::mutedText, header));
  }

  auto* column = makeColumn(area, 0);
  if (!history.hasValue() || history.hasError()) {
    column->addWidget(header);
    column->addSpacing(16);
    if (history.hasError()) {
      const QString key = attendanceMonthKey(month);
      // The key is copied into the retry handler, so it reloads the month that failed.
      column->addWidget(new AttendanceErrorPanel(
          errorMessage(history.error(), l10n), [this, key] { consumer_.invalidate(attendanceHistoryProvider(key)); },
          area));
    } else {
      column->addWidget(new CenteredLoader(24, area));
    }
    return area;
  }
  const QList<AttendanceRecord>& records = history.value();
  if (records.isEmpty()) {
    column->addWidget(header);
    column->addSpacing(16);
    auto* empty = new EmptyStateView(l10n.text(noShifts), QStringLiteral("schedule"), std::nullopt, true, area);
    empty->setObjectName(QStringLiteral("attendance-empty"));
    column->addWidget(empty);
    return area;
  }
  QList<AttendanceDay> days = attendanceDaysOfMonth(month, now, records);
  // The totals need the full list, so they are computed before the wide layout takes a day out of
  // it.
  auto* summary = new AttendanceMonthSummary(computeAttendanceMonthTotals(days, records), area);
  if (!wide) {
    column->addWidget(header);
    column->addSpacing(12);
    column->addWidget(summary);
    column->addSpacing(16);
    for (int i = 0; i < days.size(); ++i) {
      if (i > 0) column->addSpacing(12);
      column->addWidget(new AttendanceDayRow(days.at(i), now, false, area));
    }
    return area;
  }
  const bool currentMonth = month.year() == now.year() && month.month() == now.month();
  std::optional<AttendanceDay> featured;
  // The list is newest first, so this moves the latest day of the current month into the main
  // column. Other months keep all their days in the side column.
  if (currentMonth && !days.isEmpty()) featured = days.takeFirst();
  const int width = monthWidth();
  const int gap = width >= 900 ? 28 : 24;
  auto* row = new QHBoxLayout;
  row->setSpacing(gap);
  auto* main = makeColumn(nullptr, 0);
  main->addWidget(header);
  main->addSpacing(12);
  main->addWidget(summary);
  if (featured) {
    main->addSpacing(16);
    main->addWidget(new AttendanceDayRow(*featured, now, true, area));
  }
  main->addStretch(1);
  auto* side = new QWidget(area);
  side->setObjectName(QStringLiteral("attendance-side"));
  // At width 960 the gap is 28 and the side column 403, leaving 529 for the main column.
  side->setFixedWidth(sideColumnWidth(width, gap));
  auto* sideColumn = makeColumn(side, 12, QMargins(0, 40, 0, 0));
  // Can be empty here when the only day has become the featured one.
  if (!days.isEmpty()) {
    auto* heading = new PlainLabel(l10n.text(previousDays), appFont(15, 700), palette::text, side);
    heading->setObjectName(QStringLiteral("attendance-previous-days"));
    sideColumn->addWidget(heading);
  }
  for (const AttendanceDay& day : days) sideColumn->addWidget(new AttendanceDayRow(day, now, false, side));
  sideColumn->addStretch(1);
  row->addLayout(main, 1);
  row->addWidget(side, 0, Qt::AlignTop);
  column->addLayout(row);
  return area;
}

QCoro::Task<> AttendanceScreen::openMonthPicker() {
  const QPointer<AttendanceScreen> self(this);
  const std::optional<QDate> picked = co_await pickAttendanceMonth(this, shownMonth(), today());
  // The screen may have been destroyed while the dialog was open, so `self` is tested before any
  // member is touched. No date means the current choice stays.
  if (!self || !picked) co_return;
  selectedMonth_ = *picked;
  updateView();
}

void AttendanceScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The width selects the layout. While it stays on the same side of the thresholds, the unchanged
  // signature ends the update without a rebuild.
  consumer_.scheduleUpdate();
}

void AttendanceScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Texts are resolved when the month is built, so a new language needs a rebuild; the locale name
  // in the signature triggers it.
  if (event->type() == QEvent::LocaleChange) consumer_.scheduleUpdate();
}

}  // namespace corvel
