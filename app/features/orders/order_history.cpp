/*
 * Turns a list of orders into what the history page shows: totals, day groups, labels and range
 * texts. The functions keep no state and leave their input unchanged, so they can be called in any
 * order.
 */
#include "app/features/orders/order_history.h"
#include "app/core/math/saturating.h"

#include "app/core/format/date_format.h"

#include <algorithm>

namespace corvel {
namespace {

constexpr TextPair historyTodayPrefix{"Hôm nay · ", "Today · "};
constexpr TextPair historyTablePrefix{"Bàn ", "Table "};
constexpr TextPair historyAtCounter{"Tại quầy", "At the counter"};
constexpr TextPair historyRemoteCustomer{"Khách từ xa", "Remote customer"};

const QString historyRangeDash = QStringLiteral("–");

}  // namespace

int historySidePadding(double windowWidth) {
  // Widest limit first, since a wide window also passes the medium test. Each limit belongs to the
  // larger size.
  if (windowWidth >= historyWideFrom) return historyPaddingWide;
  if (windowWidth >= historyMediumFrom) return historyPaddingMedium;
  return historyPaddingNarrow;
}

QString historyRangeKey(const QDate& from, const QDate& to) {
  return formatIsoDate(from) + QLatin1Char('|') + formatIsoDate(to);
}

// Leaves out what both ends share: "05/03" for one day, "03–09/05" within a month, "28/04–03/05"
// within a year and "30/12/24–02/01/25" across years. The ends are not reordered.
QString historyRangeText(const QDate& from, const QDate& to) {
  const QString dayMonth = QStringLiteral("dd/MM");
  if (from.year() == to.year() && from.month() == to.month()) {
    if (from.day() == to.day()) return to.toString(dayMonth);
    return from.toString(QStringLiteral("dd")) + historyRangeDash + to.toString(dayMonth);
  }
  if (from.year() == to.year()) return from.toString(dayMonth) + historyRangeDash + to.toString(dayMonth);
  const QString full = QStringLiteral("dd/MM/yy");
  return from.toString(full) + historyRangeDash + to.toString(full);
}

OrderHistorySummary summarizeHistory(const QList<Order>& orders) {
  OrderHistorySummary summary;
  for (const Order& order : orders) {
    if (order.status != QLatin1String("COMPLETED")) continue;
    ++summary.completedCount;
    // Stops at the type's limit instead of overflowing. Orders that are not completed never get
    // here, so 50000 completed and 30000 cancelled give 50000.
    summary.revenue = saturatingAdd(summary.revenue, order.totalAmount);
  }
  return summary;
}

QList<HistoryDayGroup> groupOrdersByDay(const QList<Order>& orders) {
  QList<HistoryDayGroup> groups;
  for (const Order& order : orders) {
    // Days are local: at UTC+7, an order made at 18:30 UTC belongs to the next day.
    const QDate day = order.createdAt.toLocalTime().date();
    auto group = std::find_if(groups.begin(), groups.end(), [&](const HistoryDayGroup& g) { return g.day == day; });
    if (group == groups.end()) {
      // Groups keep the order in which their days first appear, so the input's sorting decides
      // theirs.
      groups.push_back({day, {order}});
    } else {
      group->orders.push_back(order);
    }
  }
  return groups;
}

QString historyDayLabel(const AppLocalizations& l10n, const QDate& day, const QDate& today) {
  if (day == today) return l10n.text(historyTodayPrefix) + day.toString(QStringLiteral("dd/MM"));
  return day.toString(QStringLiteral("dd/MM/yyyy"));
}

QString historyChannelText(const AppLocalizations& l10n, const Order& order) {
  if (!order.isRemote) {
    // An empty table number is treated like a missing one and reads as the counter.
    if (order.tableNumber && !order.tableNumber->isEmpty()) return l10n.text(historyTablePrefix) + *order.tableNumber;
    return l10n.text(historyAtCounter);
  }
  QString text = l10n.text(historyRemoteCustomer);
  if (order.customerName) text += QStringLiteral(" · ") + *order.customerName;
  return text;
}

// Counts dishes, not lines: quantities 2 and 3 give 5.
qint64 historyItemCount(const Order& order) {
  return saturatingSum(order.items, [](const OrderItem& item) { return item.quantity; });
}

}  // namespace corvel
