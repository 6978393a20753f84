/*
 * Builds the card's widgets once and refills them all in `updateView`, which runs at construction,
 * from the consumer's callback, every second and on a change of locale. Each pass derives the
 * whole view from the watched providers and one reading of the clock, so no earlier pass has to be
 * undone. The button gets its callback in the same pass: clock in, end the shift, or none. Both
 * actions are spawned as coroutines that receive the card and its container.
 */
#include "app/features/attendance/shift_status_card.h"

#include "app/auth/session_time.h"
#include "app/core/format/date_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/startup/app_clock.h"
#include "app/features/attendance/attendance_controller.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_in_flow.h"
#include "app/features/attendance/elapsed_digits.h"
#include "app/features/attendance/elapsed_format.h"
#include "app/features/attendance/home_summary.h"
#include "app/features/attendance/shift_action_button.h"
#include "app/features/attendance/shift_progress_bar.h"
#include "app/features/attendance/status_dot.h"
#include "app/features/attendance/today_shift_line.h"
#include "app/features/shifts/home_today_shift_provider.h"
#include "app/features/shifts/upcoming_assignments_provider.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <chrono>

namespace corvel {
namespace {

using namespace shift_card_texts;

constexpr TextPair shiftCardOnShiftText{"Đang trong ca", "On shift"};
constexpr TextPair offShiftText{"Ngoài ca", "Off shift"};
constexpr TextPair notClockedInText{"Chưa vào ca", "Not clocked in"};
constexpr TextPair clockedInAt{"Vào ca lúc ", "Clocked in at "};
constexpr TextPair waiting{" đơn chờ", " waiting"};
constexpr TextPair unpaid{" chưa thu tiền", " unpaid"};
constexpr TextPair endShift{"Hết ca", "End shift"};

constexpr std::chrono::seconds cardTickPeriod{1};
// The alpha of 0xD9 is 217 of 255, so this ink is about 85% opaque.
constexpr QRgb softInk = palette::withAlpha(palette::onAccent, 0xD9);

ElidedLabel* cardLabel(const QString& key, const QFont& font, QRgb color, int maxLines, QWidget* parent) {
  auto* label = new ElidedLabel({}, parent);
  label->setObjectName(key);
  label->setFont(font);
  // `fromRgba` keeps the alpha that `softInk` relies on; `fromRgb` would ignore it and draw the
  // text solid.
  label->setColor(QColor::fromRgba(color));
  label->setMaxLines(maxLines);
  return label;
}

}  // namespace

ShiftStatusCard::ShiftStatusCard(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("shift-status-card"));
  auto* column = makeColumn(this, 8, 20);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(8);
  dot_ = new StatusDot(this);
  chip_ = cardLabel(QStringLiteral("shift-status-chip"), appFont(13, 700), palette::onAccent, 2, this);
  // Aligned to the top, the dot stays beside the first line when the chip wraps to its second.
  header->addWidget(dot_, 0, Qt::AlignTop);
  header->addWidget(chip_, 1);
  column->addLayout(header);

  title_ = cardLabel(QStringLiteral("shift-status-title"), appFont(26, 800), palette::onAccent, 2, this);
  elapsed_ = new ElapsedDigits(this);
  elapsed_->setObjectName(QStringLiteral("shift-status-elapsed"));
  elapsed_->setFont(appFont(40, 800));
  elapsed_->setColor(QColor::fromRgb(palette::onAccent));
  detail_ = cardLabel(QStringLiteral("shift-status-detail"), appFont(14, 500), softInk, 2, this);
  progress_ = new ShiftProgressBar(this);
  column->addWidget(title_);
  column->addWidget(elapsed_);
  column->addWidget(detail_);
  column->addWidget(progress_);
  column->addSpacing(4);

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->setSpacing(12);
  note_ = cardLabel(QStringLiteral("shift-status-note"), appFont(13, 500), softInk, 4, this);
  action_ = new ShiftActionButton(this);
  bottom->addWidget(note_, 1, Qt::AlignVCenter);
  bottom->addWidget(action_, 0, Qt::AlignVCenter);
  column->addLayout(bottom);

  // The time on shift grows without any provider changing, so a timer has to drive the digits and
  // the bar.
  ticker_ = sessionTimeOf(this).scheduler.periodic(cardTickPeriod, [this] { updateView(); });
  // Comes last, as the first fill uses every child widget made above.
  updateView();
}

void ShiftStatusCard::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  // All providers are watched before any branch, also those that just one branch uses, so each
  // pass watches the same set.
  const platform::AsyncValue<AttendanceStatus> status = consumer_.watch(attendanceStatusProvider);
  const bool busy = consumer_.watch(attendanceControllerProvider).isLoading();
  const platform::AsyncValue<std::optional<ShiftAssignment>> today = consumer_.watch(homeTodayShiftProvider);
  const platform::AsyncValue<QList<ShiftAssignment>> upcoming = consumer_.watch(upcomingAssignmentsProvider);
  const HomeSummary summary = consumer_.watch(homeSummaryProvider);
  // One reading serves the digits, the bar and the line about today, so they agree within a pass.
  const QDateTime now = appClock();

  // A status without a value reads as off shift here; the button stays disabled in that case.
  const bool onShift = status.hasValue() && status.value().onShift;
  // Stays empty off shift and without an open record. The digits and the bar depend on this time,
  // not on `onShift` alone.
  const std::optional<QDateTime> clockInAt =
      onShift && status.value().openRecord ? status.value().openRecord->clockInAt : std::nullopt;
  const std::optional<ShiftAssignment> assignment = today.hasValue() ? today.value() : std::nullopt;

  // Off shift the dot takes the ink at alpha 0x66, 102 of 255, or about 40%.
  dot_->setColor(onShift ? QColor::fromRgb(palette::successOnAccent)
                         : QColor::fromRgba(palette::withAlpha(palette::onAccent, 0x66)));
  QString chip = l10n.text(onShift ? shiftCardOnShiftText : offShiftText);
  // A shift named "Morning" gives "On shift · Morning"; an empty name adds no separator.
  if (onShift && assignment && !assignment->shiftName.isEmpty()) chip += QStringLiteral(" · ") + assignment->shiftName;
  chip_->setText(chip);

  // The title and the digits take turns in the same place: exactly one of them is visible after
  // each pass, and the bar goes with the digits.
  title_->setVisible(!clockInAt);
  elapsed_->setVisible(clockInAt.has_value());
  progress_->setVisible(clockInAt.has_value());
  if (clockInAt) {
    // Clocked in at 08:00:00 and seen at 09:01:05, the formatter gets 3665 seconds.
    elapsed_->setText(formatElapsedHms(std::chrono::seconds(clockInAt->secsTo(now))));
    // The planned hours are preferred; without an assignment for today the line gives the actual
    // clock-in time instead.
    detail_->setText(assignment
                         ? QString(l10n.text(inAt) + assignment->startTime + l10n.text(outAt) + assignment->endTime)
                         : QString(l10n.text(clockedInAt) + formatClock(*clockInAt)));
    progress_->setShift(assignment, *clockInAt, now);
  } else {
    title_->setText(l10n.text(notClockedInText));
    detail_->setText(todayShiftLine(l10n, today, upcoming, now));
  }

  note_->setText(onShift ? QString(QString::number(summary.pendingOrders) + l10n.text(waiting) +
                                   QStringLiteral("  ·  ") + QString::number(summary.unpaidOrders) + l10n.text(unpaid))
                         : l10n.text(howToStart));
  // Left empty, this disables the button. That holds while an attendance action is loading, so a
  // second tap cannot start another, and while there is no status to tell which action applies.
  std::function<void()> run;
  if (!busy && status.hasValue()) {
    if (onShift) {
      run = [this] { endShiftFromCard(); };
    } else {
      run = [this] { platform::spawn(performClockIn(this, consumer_.container()), QStringLiteral("[cham-cong] ")); };
    }
  }
  // The label is set even when there is no callback, so the disabled button still shows a clock
  // action.
  action_->setAction(l10n.text(onShift ? endShift : clockIn), std::move(run));
}

void ShiftStatusCard::endShiftFromCard() {
  // The `corvel::` is needed: inside the class the plain name finds this member, which takes no
  // arguments, and hides the free function.
  platform::spawn(corvel::endShiftFromCard(this, consumer_.container()), QStringLiteral("[cham-cong] "));
}

void ShiftStatusCard::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The texts are looked up in `updateView`, so a new language shows only after another pass.
  if (event->type() == QEvent::LocaleChange) updateView();
}

void ShiftStatusCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Runs from the top left corner to the bottom right one and is built at each paint, so it
  // follows the card's current size.
  QLinearGradient fill(QPointF(0, 0), QPointF(width(), height()));
  fill.setColorAt(0, QColor::fromRgb(palette::shiftCardGradient.start));
  fill.setColorAt(1, QColor::fromRgb(palette::shiftCardGradient.end));
  // Without a pen the rounded shape gets no outline over the gradient.
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

}  // namespace corvel
