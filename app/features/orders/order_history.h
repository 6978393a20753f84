#pragma once
// What the order history shows of a date range of orders: the range's texts, the summary of the
// completed orders and the orders grouped by local day.

#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order.h"

#include <QDate>
#include <QList>
#include <QString>

namespace corvel {

// The first day the range picker offers.
inline const QDate historyFirstDay{2024, 1, 1};

// The side margins of the list by window width: widest from 1024, narrower from 744.
inline constexpr int historyPaddingWide = 32;
inline constexpr int historyPaddingMedium = 24;
inline constexpr int historyPaddingNarrow = 16;
inline constexpr double historyMediumFrom = 744;
inline constexpr double historyWideFrom = 1024;
int historySidePadding(double windowWidth);

// "yyyy-MM-dd|yyyy-MM-dd": the key of ordersInRangeProvider for the range.
QString historyRangeKey(const QDate& from, const QDate& to);
// The range in as few fields as tell it: "18/03", "01–18/03", "25/02–18/03", "28/12/24–03/01/25".
QString historyRangeText(const QDate& from, const QDate& to);

struct OrderHistorySummary {
  qint64 completedCount = 0;
  qint64 revenue = 0;  // whole đồng
  friend bool operator==(const OrderHistorySummary&, const OrderHistorySummary&) = default;
};
// The orders whose status is exactly COMPLETED: how many, and the sum of their totals.
OrderHistorySummary summarizeHistory(const QList<Order>& orders);

struct HistoryDayGroup {
  QDate day;  // local
  QList<Order> orders;
  friend bool operator==(const HistoryDayGroup&, const HistoryDayGroup&) = default;
};
// The orders by the local date of their creation, in the order the dates first appear; nothing is
// sorted.
QList<HistoryDayGroup> groupOrdersByDay(const QList<Order>& orders);

// "Today · dd/MM" for today, else "dd/MM/yyyy".
QString historyDayLabel(const AppLocalizations& l10n, const QDate& day, const QDate& today);
// "Table 5", "At the counter", "Remote customer" or "Remote customer · Name".
QString historyChannelText(const AppLocalizations& l10n, const Order& order);
// The sum of the quantities of the order's items.
qint64 historyItemCount(const Order& order);

}  // namespace corvel
