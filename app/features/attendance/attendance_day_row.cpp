/*
 * Turns computed attendance values into widgets: a month's totals become a row of tiles, and one
 * day's records become a card with a title, chips, a time line and any notes. The constructors
 * build their whole widget tree at once and there are no setters, so changed data needs a new
 * widget. Outcomes, lateness, overtime and the time line come from the attendance_month functions;
 * the code here gives them words, tones and sizes. Texts are looked up through the parent during
 * construction and stored as plain strings.
 */
#include "app/features/attendance/attendance_day_row.h"

#include "app/core/format/date_format.h"
#include "app/core/format/duration_format.h"
#include "app/features/attendance/clock_out_correction_card.h"
#include "app/ui/tinted_panel.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/surface_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace corvel {
namespace {

constexpr TextPair daysWorkedLabel{"ngày công", "days worked"};
constexpr TextPair lateLabel{"đi muộn", "late"};
constexpr TextPair notCountedLabel{"không tính công", "not counted"};
constexpr TextPair overtimeLabel{"tăng ca", "overtime"};
constexpr TextPair hoursLabel{"giờ công", "hours worked"};
constexpr TextPair todayWord{"Hôm nay", "Today"};
constexpr TextPair notCountedChip{"Không tính công", "Not counted"};
constexpr TextPair awaitingReview{"Chờ quản lý xem lại", "Awaiting review"};
constexpr TextPair onShiftChip{"Đang trong ca", "On shift"};
constexpr TextPair approvedChip{"Đã được duyệt", "Approved"};
constexpr TextPair countedChip{"Được tính công", "Counted"};
constexpr TextPair noClockIn{"Không chấm công", "No clock-in"};
// The trailing space is needed in both languages because the duration is appended directly to this
// text.
constexpr TextPair overtimeChip{"Tăng ca ", "Overtime "};
constexpr TextPair whyNotCounted{"Vì sao ca này không được tính", "Why this shift is not counted"};
constexpr TextPair managersNote{"Ghi chú của quản lý", "Manager's note"};
constexpr TextPair retryText{"Thử lại", "Retry"};

// Stacks the value over its caption. The caption wraps, so a long translation grows downwards
// instead of widening its tile; large only changes the number's font size, from 20 to 26.
QWidget* summaryTile(const QString& value, const QString& label, QRgb valueColor, bool large, QWidget* parent) {
  auto* tile = new QWidget(parent);
  auto* column = makeColumn(tile, 4);
  auto* number = new PlainLabel(value, appFont(large ? 26 : 20, 800), valueColor, tile);
  number->setObjectName(QStringLiteral("attendance-summary-value"));
  number->setAlignment(Qt::AlignHCenter);
  auto* caption = new PlainLabel(label, appFont(12), palette::mutedText, tile);
  caption->setAlignment(Qt::AlignHCenter);
  caption->setWordWrap(true);
  column->addWidget(number);
  column->addWidget(caption);
  return tile;
}

// A plain widget does not paint its Window colour unless autoFillBackground is set, so both that
// call and the palette change are needed for the line to show. Only the width is fixed; the height
// follows the row it is placed in.
QFrame* verticalDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedWidth(1);
  line->setAutoFillBackground(true);
  QPalette colours = line->palette();
  colours.setColor(QPalette::Window, QColor::fromRgb(palette::outline));
  line->setPalette(colours);
  return line;
}

// Maps an outcome to its chip text and tone. No outcome means the day has no records. The normal
// case leaves the switch for the final return, and there is no default label, so compilers that
// warn about unhandled enumerators can point here when ShiftOutcome gains one.
std::pair<TextPair, ChipTone> outcomeChip(std::optional<ShiftOutcome> outcome) {
  if (!outcome) return {noClockIn, ChipTone::neutral};
  switch (*outcome) {
    case ShiftOutcome::rejected: return {notCountedChip, ChipTone::destructive};
    case ShiftOutcome::pending: return {awaitingReview, ChipTone::warning};
    case ShiftOutcome::open: return {onShiftChip, ChipTone::success};
    case ShiftOutcome::accepted: return {approvedChip, ChipTone::primary};
    case ShiftOutcome::normal: break;
  }
  return {countedChip, ChipTone::success};
}

// The late minutes the chip shows instead of its outcome: only for a counted or approved day.
std::optional<qint64> shownLateMinutes(const AttendanceDay& day) {
  // An empty optional differs from both values, so a day without records also returns none here. A
  // day that is pending and 12 minutes late therefore keeps "Awaiting review" instead of showing
  // its minutes.
  const std::optional<ShiftOutcome> outcome = dayOutcome(day);
  if (outcome != ShiftOutcome::normal && outcome != ShiftOutcome::accepted) return std::nullopt;
  return dayLateMinutes(day);
}

}  // namespace

// Lays out the totals as tiles in one card. The second tile depends on the data: late days when
// they are known, otherwise the number of rejected records.
AttendanceMonthSummary::AttendanceMonthSummary(const AttendanceMonthTotals& totals, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("attendance-summary"));
  const AppLocalizations& l10n = l10nOf(parent);
  // The width is read once, at construction: 1024 or more gives the larger numbers, and an
  // existing summary does not change when the window is resized.
  const bool large = screenWidth(parent) >= 1024;
  auto* inner = new QWidget(this);
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const QRgb grey = palette::mutedText;
  QList<QWidget*> tiles;
  tiles << summaryTile(QString::number(totals.daysWorked), l10n.text(daysWorkedLabel), palette::text, large, inner);
  // This tests whether lateDays is present, not whether it is above zero. A month with lateness
  // data but no late day shows a grey 0 under "late"; only a month without such data falls back to
  // "not counted".
  if (totals.lateDays) {
    const QRgb colour = *totals.lateDays >= 1 ? toneTextColor(ChipTone::warning).rgba() : grey;
    tiles << summaryTile(QString::number(*totals.lateDays), l10n.text(lateLabel), colour, large, inner);
  } else {
    const QRgb colour = totals.notCounted >= 1 ? toneTextColor(ChipTone::destructive).rgba() : grey;
    tiles << summaryTile(QString::number(totals.notCounted), l10n.text(notCountedLabel), colour, large, inner);
  }
  // Overtime takes the info tone from the first minute and the normal text colour at 0. The casts
  // below narrow 64-bit minutes to int; 31 full days are 44640 minutes, far below its limit.
  const QRgb overtimeColour = totals.overtimeMinutes >= 1 ? toneTextColor(ChipTone::info).rgba() : palette::text;
  tiles << summaryTile(formatMinutesShort(l10n, int(totals.overtimeMinutes)), l10n.text(overtimeLabel), overtimeColour,
                       large, inner);
  tiles << summaryTile(formatMinutesShort(l10n, int(totals.minutesWorked)), l10n.text(hoursLabel), palette::text, large,
                       inner);
  // A divider goes in front of each tile but the first, so four tiles get three lines. The equal
  // stretch of 1 shares the width among the tiles, while the dividers have none and stay 1 pixel
  // wide.
  for (int i = 0; i < tiles.size(); ++i) {
    if (i > 0) row->addWidget(verticalDivider(inner));
    row->addWidget(tiles.at(i), 1);
  }
  makeColumn(this)->addWidget(new SurfaceCard(inner, 16, this));
}

// Lateness comes first, then the outcome's text. The number stands in the middle of the Vietnamese
// phrase and at the start of the English one, so 12 gives "Muộn 12 phút" or "12 min late" and a
// single prefix pair would not do.
QString AttendanceDayRow::chipLabel(const AttendanceDay& day, const AppLocalizations& l10n) {
  if (const std::optional<qint64> late = shownLateMinutes(day)) {
    if (l10n.isVietnamese()) return QStringLiteral("Muộn ") + QString::number(*late) + QStringLiteral(" phút");
    return QString::number(*late) + QStringLiteral(" min late");
  }
  return l10n.text(outcomeChip(dayOutcome(day)).first);
}

// Builds the card from top to bottom: title and chips, time line, correction card, review notes.
// The highlighted flag changes only spacing, font sizes and card padding, never which parts
// appear.
AttendanceDayRow::AttendanceDayRow(const AttendanceDay& day, const QDate& today, bool highlighted, QWidget* parent)
    : QWidget(parent) {
  // The ISO date makes the object name distinct for each day, such as "attendance-day-2024-02-05".
  setObjectName(QStringLiteral("attendance-day-") + day.date.toString(Qt::ISODate));
  const AppLocalizations& l10n = l10nOf(parent);
  auto* inner = new QWidget(this);
  auto* column = makeColumn(inner, highlighted ? 10 : 6);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  // Today is passed in rather than read from the clock, so the caller decides which row is called
  // "Today".
  const QString dayName = day.date == today ? l10n.text(todayWord) : weekdayName(l10n, day.date.dayOfWeek());
  auto* title = new PlainLabel(dayName + QStringLiteral(" · ") + day.date.toString(QStringLiteral("dd/MM")),
                               appFont(highlighted ? 18 : 15, 700), palette::text, inner);
  title->setObjectName(QStringLiteral("attendance-day-title"));
  title->setWordWrap(true);
  titleRow->addWidget(title, 1);
  // The tone must follow the same choice as chipLabel, lateness before outcome; changing one
  // without the other would pair a label with the wrong colour.
  const ChipTone tone = shownLateMinutes(day) ? ChipTone::warning : outcomeChip(dayOutcome(day)).second;
  auto* chip = new StatusChip(chipLabel(day, l10n), tone, {}, false, inner);
  chip->setObjectName(QStringLiteral("attendance-day-chip"));
  titleRow->addWidget(chip, 0, Qt::AlignTop);
  // Overtime is a second chip beside the first, so a late day can show both. Only counting records
  // add to it, and at 0 no chip is made.
  const qint64 overtime = dayOvertimeMinutes(day);
  if (overtime > 0) {
    auto* extra = new StatusChip(l10n.text(overtimeChip) + formatMinutesShort(l10n, int(overtime)), ChipTone::info, {},
                                 true, inner);
    extra->setObjectName(QStringLiteral("attendance-day-overtime"));
    titleRow->addWidget(extra, 0, Qt::AlignTop);
  }
  column->addLayout(titleRow);
  auto* timeline =
      new PlainLabel(attendanceTimelineText(day, l10n), appFont(highlighted ? 16 : 14), palette::mutedText, inner);
  timeline->setObjectName(QStringLiteral("attendance-timeline"));
  timeline->setWordWrap(true);
  column->addWidget(timeline);
  // One correction card serves the whole day, however many of its records were closed
  // automatically, which is why it receives the day and not a record.
  const bool anyAutoClosed = std::any_of(day.records.begin(), day.records.end(),
                                         [](const AttendanceRecord& record) { return record.autoClosed; });
  if (anyAutoClosed) column->addWidget(new ClockOutCorrectionCard(day, inner));
  // Notes belong to records, so a day with two reviewed records gets two notes, in record order.
  for (const AttendanceRecord& record : day.records) {
    if (!record.reviewReason.isEmpty()) column->addWidget(new AttendanceReviewNote(record, inner));
  }
  makeColumn(this)->addWidget(new SurfaceCard(inner, highlighted ? 20 : 16, this));
}

// The rejected flag picks both the fill and the heading, so they must be changed together. An
// empty reason is not checked here: AttendanceDayRow builds a note only for a record that has one.
AttendanceReviewNote::AttendanceReviewNote(const AttendanceRecord& record, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("attendance-review-note"));
  const AppLocalizations& l10n = l10nOf(parent);
  const QColor fill = record.rejected ? toneTint(ChipTone::destructive) : QColor::fromRgb(palette::surfaceMuted);
  auto* panel = new TintedPanel(fill, 12, this);
  auto* heading =
      new PlainLabel(l10n.text(record.rejected ? whyNotCounted : managersNote), appFont(13, 700), palette::text, panel);
  heading->setWordWrap(true);
  panel->column()->addWidget(heading);
  auto* reason = new PlainLabel(record.reviewReason, appFont(13), palette::text, panel);
  reason->setWordWrap(true);
  panel->column()->addWidget(reason);
  // Without a reviewer's name the signature line is left out, so no lone dash appears.
  if (!record.reviewByName.isEmpty()) {
    panel->column()->addWidget(
        new PlainLabel(QStringLiteral("— ") + record.reviewByName, appFont(12), palette::mutedText, panel));
  }
  makeColumn(this)->addWidget(panel);
}

// Shows the message as given, so it must already be in the user's language. The retry callback is
// moved into the button and can run as long as the button lives; whatever it captures must stay
// valid until then.
AttendanceErrorPanel::AttendanceErrorPanel(const QString& message, std::function<void()> retry, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("attendance-error"));
  auto* column = makeColumn(this, 12, QMargins(16, 32, 16, 32));
  column->addWidget(new IconView(QStringLiteral("error"), 40, QColor::fromRgb(palette::danger), this), 0,
                    Qt::AlignHCenter);
  auto* text = new PlainLabel(message, appFont(14), palette::mutedText, this);
  text->setAlignment(Qt::AlignHCenter);
  text->setWordWrap(true);
  column->addWidget(text);
  auto* button = new SecondaryButton(l10nOf(parent).text(retryText), this);
  button->setObjectName(QStringLiteral("attendance-retry"));
  button->setOnPressed(std::move(retry));
  column->addWidget(button, 0, Qt::AlignHCenter);
}

}  // namespace corvel
