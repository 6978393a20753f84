#pragma once
// The order history's summary bar: the completed orders and the revenue of the range.

#include "app/features/orders/history_stat_cell.h"
#include "app/features/orders/order_history.h"

#include <QWidget>

namespace corvel {

// The completed orders and their revenue, in two cells split by a divider.
class HistorySummaryBar final : public QWidget {
  Q_OBJECT
 public:
  explicit HistorySummaryBar(QWidget* parent);
  void setSummary(const OrderHistorySummary& summary);
  HistoryStatCell* completed() const { return completed_; }
  HistoryStatCell* revenue() const { return revenue_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HistoryStatCell* completed_;
  HistoryStatCell* revenue_;
};

}  // namespace corvel
