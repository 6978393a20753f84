#pragma once
// The pieces of the order history screen: the range button and picker, the summary bar, the day
// header and the card of one order.

#include "app/features/orders/order.h"
#include "app/features/orders/order_history.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/pressable_ink_tile.h"

#include <QDate>
#include <QWidget>
#include <optional>
#include <utility>

class QCalendarWidget;

namespace corvel {

class ElidedLabel;
class ShrinkToFitLabel;
class StatusBadge;

using HistoryRange = std::pair<QDate, QDate>;

// A rounded pill with a calendar icon and the range on one line, scaled down to fit.
class HistoryRangeButton final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int height = 36;
  static constexpr int maxWidth = 180;

  explicit HistoryRangeButton(QWidget* parent);
  void setRangeText(const QString& text);
  QString rangeText() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ShrinkToFitLabel* text_;
};

// A calendar in a dialog: the first tap picks the start, the second the end; Confirm closes it
// with the range, Cancel with none.
class HistoryRangePicker final : public AppDialog {
  Q_OBJECT
 public:
  HistoryRangePicker(ModalRoute* route, const QDate& first, const QDate& last, const HistoryRange& shown);
  QCalendarWidget* calendar() const { return calendar_; }
  HistoryRange range() const { return {start_, end_.value_or(start_)}; }
  // What a tap on `day` does to the range.
  void pick(const QDate& day);

 private:
  void paintRange();

  QCalendarWidget* calendar_;
  QDate start_;
  std::optional<QDate> end_;
  QList<QDate> painted_;
};

// One number over its label.
class HistoryStatCell final : public QWidget {
  Q_OBJECT
 public:
  HistoryStatCell(const QString& value, const QString& label, QWidget* parent);
  void setValue(const QString& value);
  QString value() const;
  QString label() const;

 private:
  ElidedLabel* value_;
  ElidedLabel* label_;
};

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

// The label of a day, grey, at most two lines.
class HistoryDayHeader final : public QWidget {
  Q_OBJECT
 public:
  explicit HistoryDayHeader(QWidget* parent);
  void setLabel(const QString& label);
  QString label() const;

 private:
  ElidedLabel* label_;
};

// One order: its number and time, items and channel on the left; total and status on the right.
// Tinted while hovered; a tap opens the order.
class HistoryOrderCard final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int cornerRadius = 16;

  HistoryOrderCard(const Order& order, QWidget* parent);
  void setOrder(const Order& order);
  const Order& order() const { return order_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fill();

  Order order_;
  ShrinkToFitLabel* number_;
  ElidedLabel* time_;
  ElidedLabel* details_;
  ShrinkToFitLabel* total_;
  StatusBadge* status_;
  QWidget* left_;
  QWidget* right_;
};

}  // namespace corvel
