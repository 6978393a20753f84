/*
 * Shows two figures side by side in a rounded frame. The cells start at zero and setSummary()
 * overwrites both values; paintEvent() draws the frame and places the divider from the first
 * cell's current geometry.
 */
#include "app/features/orders/history_summary_bar.h"

#include "app/core/format/money_format.h"
#include "app/ui/palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel {
namespace {

constexpr TextPair historyCompletedLabel{"đơn hoàn thành", "completed"};
constexpr TextPair historyRevenueLabel{"doanh thu", "revenue"};

}  // namespace

HistorySummaryBar::HistorySummaryBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("history-summary-bar"));
  const AppLocalizations& l = l10nOf(this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(0);
  completed_ = new HistoryStatCell(QStringLiteral("0"), l.text(historyCompletedLabel), this);
  completed_->setObjectName(QStringLiteral("history-completed"));
  revenue_ = new HistoryStatCell(formatMoney(qint64(0)), l.text(historyRevenueLabel), this);
  revenue_->setObjectName(QStringLiteral("history-revenue"));
  row->addWidget(completed_, 1);
  // Keeps one pixel free for the divider: child widgets paint over their parent, so a line beneath
  // a cell could be hidden.
  row->addSpacing(1);
  row->addWidget(revenue_, 1);
}

void HistorySummaryBar::setSummary(const OrderHistorySummary& summary) {
  completed_->setValue(QString::number(summary.completedCount));
  revenue_->setValue(formatMoney(summary.revenue));
}

void HistorySummaryBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(palette::surface));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  // QRect::right() is the last column inside the cell, so one more is the gap: a cell at 4 with
  // width 100 ends at 103, and the divider stands at 104.
  const int x = completed_->geometry().right() + 1;
  p.fillRect(QRect(x, 14, 1, height() - 28), QColor::fromRgb(palette::outline));
}

}  // namespace corvel
