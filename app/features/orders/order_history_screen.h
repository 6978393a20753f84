#pragma once
// The store's orders of a date range, by default from the first of the month to today: a summary
// of the completed ones, then the orders by day, each opening the order's detail.

#include "app/features/orders/order.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace corvel {

class HistoryRangeButton;
class HistorySummaryBar;
class KeptViewsStack;
class KeyedList;
class RefreshableScroll;
class StaggerScope;

class OrderHistoryScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int cardGap = 8;

  explicit OrderHistoryScreen(QWidget* parent);

  QDate from() const { return from_; }
  QDate to() const { return to_; }
  // The key of the range's member of ordersInRangeProvider.
  QString rangeKey() const;
  // Opens the range picker; a confirmed range becomes the screen's.
  [[nodiscard]] QCoro::Task<> pickHistoryRange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateView();
  void showOrders(const QList<Order>& orders);
  void relayout();
  // The cards' columns at the list's width now.
  int cardColumns() const;
  void refreshRange();

  QDate from_;
  QDate to_;
  HistoryRangeButton* rangeButton_;
  KeptViewsStack* states_;
  RefreshableScroll* dataView_;
  QScrollArea* scroll_;
  QWidget* list_;
  HistorySummaryBar* summary_;
  QWidget* empty_;
  KeyedList* groups_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
