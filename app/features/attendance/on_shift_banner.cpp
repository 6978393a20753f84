/*
 * Builds the banner of a running shift and keeps its time current. The constructor creates the
 * widgets without their texts, starts a one-second timer and then calls retranslate, which fills
 * in the texts and runs the first tick. Later ticks change only the elapsed time, while a locale
 * change runs retranslate again. The busy flag is fixed at construction, so going into or out of
 * the busy state takes a new banner.
 */
#include "app/features/attendance/on_shift_banner.h"

#include "app/auth/session_time.h"
#include "app/core/format/date_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/startup/app_clock.h"
#include "app/features/attendance/elapsed_digits.h"
#include "app/features/attendance/elapsed_format.h"
#include "app/features/attendance/status_dot.h"
#include "app/features/attendance/today_shift_line.h"
#include "app/ui/app_fonts.h"
#include "app/ui/button_label.h"
#include "app/ui/column.h"
#include "app/ui/gradient_button.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/progress_ring.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <chrono>

namespace corvel {
namespace {

// Both texts end in a space because the clock time is appended directly.
constexpr TextPair onShiftSince{"Đang trong ca từ ", "On shift since "};

constexpr std::chrono::seconds bannerTickPeriod{1};
constexpr qreal bannerRadius = 16;

}  // namespace

OnShiftBanner::OnShiftBanner(QDateTime clockInAt, bool busy, std::function<void()> onClockOut, QWidget* parent)
    : QWidget(parent), clockInAt_(std::move(clockInAt)), busy_(busy) {
  setObjectName(QStringLiteral("on-shift-banner"));
  setMaximumWidth(maximumBannerWidth);
  auto* column = makeColumn(this, 8, 16);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(8);
  auto* dot = new StatusDot(this);
  dot->setColor(QColor::fromRgb(palette::success));
  since_ = new PlainLabel({}, appFont(14, 600), palette::accentText, this);
  since_->setObjectName(QStringLiteral("on-shift-banner-since"));
  header->addWidget(dot, 0, Qt::AlignVCenter);
  header->addWidget(since_, 1);
  column->addLayout(header);

  elapsed_ = new ElapsedDigits(this);
  elapsed_->setObjectName(QStringLiteral("on-shift-banner-elapsed"));
  elapsed_->setFont(appFont(34, 800));
  elapsed_->setColor(QColor::fromRgb(palette::accentStrong));
  column->addWidget(elapsed_);
  column->addSpacing(4);

  button_ = new GradientButton(QString(), this);
  button_->setObjectName(QStringLiteral("on-shift-banner-clock-out"));
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button_->setEnabled(!busy);
  // A busy banner gets the ring and no press handler, so onClockOut is dropped; otherwise the
  // handler moves into the button.
  if (busy) {
    auto* ring = new ProgressRing(18, 2);
    ring->setColor(QColor::fromRgb(palette::onAccent));
    button_->label()->setChild(ring);
  } else {
    button_->setOnPressed(std::move(onClockOut));
  }
  column->addWidget(button_);

  ticker_ = sessionTimeOf(this).scheduler.periodic(bannerTickPeriod, [this] { tick(); });
  // Comes after the widgets are created, since it writes to the labels and the button, and shows a
  // time at once instead of after the first second.
  retranslate();
}

QString OnShiftBanner::sinceText() const { return since_->text(); }

QString OnShiftBanner::elapsedText() const { return elapsed_->text(); }

// Computes the time from the clock-in on each tick instead of counting ticks, so a late or skipped
// tick leaves no lasting error.
void OnShiftBanner::tick() { elapsed_->setText(formatElapsedHms(std::chrono::seconds(clockInAt_.secsTo(appClock())))); }

void OnShiftBanner::retranslate() {
  const AppLocalizations& l10n = l10nOf(this);
  since_->setText(l10n.text(onShiftSince) + formatClock(clockInAt_));
  // While busy the label holds the ring, so the text is left unset.
  if (!busy_) button_->setText(l10n.text(shift_card_texts::clockOut));
  tick();
}

void OnShiftBanner::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void OnShiftBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(palette::accentTint));
  p.drawRoundedRect(QRectF(rect()), bannerRadius, bannerRadius);
}

}  // namespace corvel
