#include "app/features/attendance/shift_status_card.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/today_shift_line.h"
#include "app/features/home/home_colors.h"
#include "app/features/home/home_providers.h"
#include "app/features/home/home_summary.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"

#include <QEvent>
#include <QPainter>

namespace corvel {
namespace {

using namespace shift_card_texts;

constexpr TextPair waiting{" đơn chờ", " waiting"};
constexpr TextPair unpaid{" chưa thu tiền", " unpaid"};

}  // namespace

ShiftStatusCard::ShiftStatusCard(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("shift-status-card"));
  auto* column = makeColumn(this, 6, 16);
  shift_ = new ElidedLabel({}, this);
  shift_->setObjectName(QStringLiteral("shift-status-shift"));
  shift_->setFont(appFont(15, 700));
  shift_->setColor(QColor::fromRgb(homeColors.ink));
  shift_->setMaxLines(2);
  counts_ = new ElidedLabel({}, this);
  counts_->setObjectName(QStringLiteral("shift-status-counts"));
  counts_->setFont(appFont(13));
  counts_->setColor(QColor::fromRgb(homeColors.muted));
  column->addWidget(shift_);
  column->addWidget(counts_);
  updateView();
}

QString ShiftStatusCard::shiftText() const { return shift_->text(); }

QString ShiftStatusCard::countsText() const { return counts_->text(); }

void ShiftStatusCard::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const platform::AsyncValue<std::optional<ShiftAssignment>> shift = consumer_.watch(homeTodayShiftProvider);
  if (shift.isData() && shift.value()) {
    const ShiftAssignment& assignment = *shift.value();
    const QString times = l10n.text(inAt) + assignment.startTime + l10n.text(outAt) + assignment.endTime;
    shift_->setText(assignment.shiftName.isEmpty() ? times : assignment.shiftName + QStringLiteral(" · ") + times);
  } else {
    shift_->setText(l10n.text(noShiftToday));
  }
  const HomeSummary summary = consumer_.watch(homeSummaryProvider);
  counts_->setText(QString::number(summary.pendingOrders) + l10n.text(waiting) + QStringLiteral("  ·  ") +
                   QString::number(summary.unpaidOrders) + l10n.text(unpaid));
}

void ShiftStatusCard::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void ShiftStatusCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintHomeCard(p, QRectF(rect()), QColor::fromRgb(homeColors.card), cornerRadius);
}

}  // namespace corvel
