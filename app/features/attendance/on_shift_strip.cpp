/*
 * Shows or hides a bar according to the attendance status and starts the clock-out from its
 * button. The consumer runs updateView again when a watched provider changes, and that one method
 * sets the texts, the button state and the visibility. The press handler goes through the
 * confirmation flow and does not touch the view itself; the bar changes when the providers do.
 */
#include "app/features/attendance/on_shift_strip.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_controller.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_in_flow.h"
#include "app/ui/app_fonts.h"
#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "platform/async/spawn.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel {
namespace {

constexpr TextPair onShiftText{"Đang trong ca", "On shift"};
constexpr TextPair stripEndShiftText{"Hết ca", "End shift"};

}  // namespace

OnShiftStrip::OnShiftStrip(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("my-attendance-on-shift"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 10, 10, 10);
  row->setSpacing(12);
  label_ = new PlainLabel({}, appFont(15, 700), palette::text, this);
  row->addWidget(label_, 1);
  end_ = new PrimaryButton({}, this);
  end_->setObjectName(QStringLiteral("my-attendance-end-shift"));
  end_->setButtonHeight(38);
  end_->setOnPressed([this] {
    // One clock-out at a time: the button waits while a clock action runs.
    if (consumer_.read(attendanceControllerProvider).isLoading()) return;
    // The press callback cannot await the coroutine, so it is spawned.
    platform::spawn(clockOutWithConfirm(this, consumer_.container()), QStringLiteral("[cham-cong] "));
  });
  row->addWidget(end_);
  setVisible(false);
  // The first call makes the watches and must follow the creation of label_ and end_, which it
  // uses.
  updateView();
}

void OnShiftStrip::updateView() {
  const platform::AsyncValue<AttendanceStatus> status = consumer_.watch(attendanceStatusProvider);
  // Without a status value the strip counts as off shift and stays hidden; value() is read only
  // after hasValue().
  const bool onShift = status.hasValue() && status.value().onShift;
  if (onShift) {
    const AppLocalizations& l10n = l10nOf(this);
    label_->setText(l10n.text(onShiftText));
    end_->setText(l10n.text(stripEndShiftText));
  }
  // Set outside the branch, so the button follows the running action even while the strip is
  // hidden.
  end_->setEnabled(!consumer_.watch(attendanceControllerProvider).isLoading());
  setVisible(onShift);
}

void OnShiftStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCard(p, QRectF(rect()), CardStyle{.fill = palette::surface, .border = palette::outline, .radius = 16});
}

}  // namespace corvel
