/*
 * Picks the records of a day that concern a clock-out set by the system and builds a small card
 * from them. correctionRecordsOf sorts the day's records into three slots, and the constructor
 * shows just one, taking an open offer before a pending claim and a pending claim before a refused
 * one. Only an offer can lead to the button, which hands the stored shift to the claim dialog. The
 * content is chosen once, at construction, so a changed day needs a new card.
 */
#include "app/features/attendance/clock_out_correction_card.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/clock_out_claim_dialog.h"
#include "app/ui/tinted_panel.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair offerText{"Về muộn hơn hoặc sớm hơn? Khai lại giờ ra để quản lý soát.",
                             "Left later or earlier? Submit the real clock-out for your manager to review."};
constexpr TextPair pendingText{"Đã gửi lời khai — chờ quản lý duyệt. Bạn không cần làm gì thêm.",
                               "Correction submitted — waiting for your manager. Nothing more to do."};
constexpr TextPair refusedText{"Lời khai đã bị từ chối. Giờ ra giữ nguyên số máy đặt.",
                               "Your correction was refused. The clock-out stays as the system set it."};
constexpr TextPair lastActivityReason{
    "Giờ ra do hệ thống tự đặt theo lần hoạt động cuối của bạn trong ca — bạn chưa bấm Hết ca hôm đó.",
    "The system set this clock-out from your last activity in the shift — you did not tap End shift that day."};
constexpr TextPair capReason{
    "Giờ ra do hệ thống tự đặt theo thao tác cuối của bạn — ca vẫn còn mở trên một thiết bị rất lâu sau giờ kết thúc.",
    "The system set this clock-out from your last recorded action — the shift was still open on a device long after "
    "it ended."};
constexpr TextPair scheduleReason{
    "Giờ ra do hệ thống tự đặt theo giờ kết thúc ca đã xếp (hoặc lần hoạt động cuối nếu bạn còn làm sau đó) — bạn chưa "
    "bấm Hết ca hôm đó.",
    "The system set this clock-out from your scheduled end time (or your last activity, if you kept working after "
    "it) — you did not tap End shift that day."};
constexpr TextPair submitLabel{"Khai lại giờ ra", "Submit clock-out"};

// Matches the two known codes exactly; an empty or unknown reason falls through to the
// scheduled-end text.
const TextPair& autoClosedReasonText(const QString& reason) {
  if (reason == QLatin1String("LAST_ACTIVITY")) return lastActivityReason;
  if (reason == QLatin1String("CAP")) return capReason;
  return scheduleReason;
}

}  // namespace

// One pass in list order, where the first match keeps its slot. The three claim states exclude
// each other, so a record fills one slot at most, and a closed shift with some other claim state
// fills none. For a refused record followed by an auto-closed one without a claim, both rejected
// and offer are set, and the card then shows the offer.
CorrectionRecords correctionRecordsOf(const QList<AttendanceRecord>& records) {
  CorrectionRecords found;
  for (const AttendanceRecord& record : records) {
    if (!found.offer && record.autoClosed && record.claimState.isEmpty()) found.offer = record;
    if (!found.pending && record.claimState == QLatin1String("PENDING")) found.pending = record;
    if (!found.rejected && record.claimState == QLatin1String("REJECTED")) found.rejected = record;
  }
  return found;
}

// Both times are dereferenced below, so a record lacking either gives none. That the record was
// auto-closed is not checked here; the constructor passes only an offer.
std::optional<AutoClosedShift> claimableShiftOf(const AttendanceRecord& record) {
  if (!record.clockInAt || !record.clockOutAt) return std::nullopt;
  return AutoClosedShift{record.id, record.workDate, *record.clockInAt, *record.clockOutAt, record.minutesWorked};
}

ClockOutCorrectionCard::ClockOutCorrectionCard(const AttendanceDay& day, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("clockout-correction-card"));
  const CorrectionRecords found = correctionRecordsOf(day.records);
  auto* outer = makeColumn(this, 6);
  // Leaves before any child is made; claimable_ stays empty.
  if (found.isEmpty()) {
    setVisible(false);
    return;
  }
  const AppLocalizations& l10n = l10nOf(this);
  // isEmpty() was ruled out above, so rejected holds a value when the other two do not. The status
  // text below must use the same order, or the reason and the status would describe different
  // records.
  const AttendanceRecord& first = found.offer ? *found.offer : found.pending ? *found.pending : *found.rejected;
  auto* why =
      new PlainLabel(l10n.text(autoClosedReasonText(first.autoClosedReason)), appFont(12), palette::mutedText, this);
  why->setObjectName(QStringLiteral("clockout-correction-reason"));
  why->setWordWrap(true);
  outer->addWidget(why);

  const QColor fill = found.offer ? toneTint(ChipTone::warning) : QColor::fromRgb(palette::surfaceMuted);
  auto* panel = new TintedPanel(fill, 12, this);
  const TextPair& status = found.offer ? offerText : found.pending ? pendingText : refusedText;
  auto* line = new PlainLabel(l10n.text(status), appFont(13, 600), palette::text, panel);
  line->setObjectName(QStringLiteral("clockout-correction-status"));
  line->setWordWrap(true);
  panel->column()->addWidget(line);
  // An offer that lacks a time still shows its reason and status, but claimable_ stays empty and
  // no button is built.
  if (found.offer) claimable_ = claimableShiftOf(*found.offer);
  if (claimable_) {
    auto* submit = new SecondaryButton(l10n.text(submitLabel), panel);
    submit->setObjectName(QStringLiteral("clockout-correction-submit"));
    submit->setButtonHeight(36);
    submit->setOnPressed([this] {
      // Looked up at the press rather than kept from construction; without a container the press
      // does nothing. The dialog takes the shift by value, so it works on its own copy.
      platform::ProviderContainer* container = platform::providerContainerOf(this);
      if (!container || !claimable_) return;
      platform::spawn(openClockOutClaimDialog(this, *container, *claimable_), QStringLiteral("[cham-cong] "));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(submit);
    // The stretch takes the spare width, so the button is not spread across the panel.
    row->addStretch(1);
    panel->column()->addLayout(row);
  }
  outer->addWidget(panel);
}

}  // namespace corvel
