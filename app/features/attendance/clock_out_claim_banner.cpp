/*
 * Shows the first auto-closed shift of the attendance status and opens the claim dialog for it.
 * The status is watched, so once a sent claim has reloaded it, updateView moves on to whichever
 * shift then leads the list, or hides the banner when the list is empty. The widgets are built
 * once and only their texts and visibility change.
 */
#include "app/features/attendance/clock_out_claim_banner.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_out_claim_dialog.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/tinted_panel.h"
#include "platform/async/spawn.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair neverClockedOut{"Có ca chưa bấm hết giờ", "A shift was never clocked out"};
constexpr TextPair openLabel{"Khai giờ ra", "Set leaving time"};

QString promptText(const AppLocalizations& l10n, const AutoClosedShift& item) {
  // The guessed time is turned into local time for display, while workDate is shown as it came.
  const QString time = item.guessedClockOutAt.toLocalTime().toString(QStringLiteral("HH:mm"));
  if (l10n.isVietnamese()) {
    return QStringLiteral("Ngày ") + item.workDate + QStringLiteral(": máy tự đóng ca lúc ") + time +
           QStringLiteral(". Hôm đó bạn về lúc mấy giờ?");
  }
  return item.workDate + QStringLiteral(": the system closed the shift at ") + time +
         QStringLiteral(". What time did you actually leave?");
}

}  // namespace

ClockOutClaimBanner::ClockOutClaimBanner(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("clock-out-claim-banner"));
  auto* outer = makeColumn(this);
  panel_ = new TintedPanel(toneTint(ChipTone::warning), 16, this);
  panel_->setObjectName(QStringLiteral("clockout-claim-prompt"));
  outer->addWidget(panel_);
  title_ = new PlainLabel({}, appFont(15, 700), palette::text, panel_);
  title_->setWordWrap(true);
  text_ = new PlainLabel({}, appFont(14), palette::text, panel_);
  text_->setObjectName(QStringLiteral("clockout-claim-text"));
  text_->setWordWrap(true);
  open_ = new PrimaryButton({}, panel_);
  open_->setObjectName(QStringLiteral("clockout-claim-open"));
  // Reads the status afresh at the press instead of keeping the shift from the last update, so the
  // dialog gets the shift that leads the list now. The list may have emptied or lost its value
  // since, and then the press does nothing.
  open_->setOnPressed([this] {
    const platform::AsyncValue<AttendanceStatus> status = consumer_.read(attendanceStatusProvider);
    if (!status.hasValue() || status.value().needsClaim.isEmpty()) return;
    platform::spawn(openClockOutClaimDialog(this, consumer_.container(), status.value().needsClaim.first()),
                    QStringLiteral("[cham-cong] "));
  });
  panel_->column()->addWidget(title_);
  panel_->column()->addWidget(text_);
  auto* row = new QHBoxLayout;
  row->addWidget(open_);
  row->addStretch(1);
  panel_->column()->addLayout(row);
  setVisible(false);
  // Comes last because it fills the labels and the button made above.
  updateView();
}

void ClockOutClaimBanner::updateView() {
  const platform::AsyncValue<AttendanceStatus> status = consumer_.watch(attendanceStatusProvider);
  // A value held during a reload keeps the banner up, so it does not flicker while the status is
  // fetched again.
  const bool shown = status.hasValue() && !status.value().needsClaim.isEmpty();
  // The texts are touched only when there is a shift, since first() needs a list that is not
  // empty.
  if (shown) {
    const AppLocalizations& l10n = l10nOf(this);
    title_->setText(l10n.text(neverClockedOut));
    text_->setText(promptText(l10n, status.value().needsClaim.first()));
    open_->setText(l10n.text(openLabel));
  }
  setVisible(shown);
}

}  // namespace corvel
