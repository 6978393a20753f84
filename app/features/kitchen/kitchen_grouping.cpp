#include "app/features/kitchen/kitchen_grouping.h"

#include <algorithm>
#include <numeric>

namespace corvel {
namespace {

bool isToCook(const OrderItem& item) {
  return item.status.compare(QLatin1String("PENDING"), Qt::CaseInsensitive) == 0 ||
         item.status.compare(QLatin1String("PREPARING"), Qt::CaseInsensitive) == 0;
}

bool isDone(const Order& order) {
  return order.status == QLatin1String("COMPLETED") || order.status == QLatin1String("CANCELLED");
}

QStringList kitchenOptionNames(const OrderItem& item) {
  QStringList names;
  for (const OrderItemOption& option : item.options) {
    const QString name = option.name.trimmed();
    if (!name.isEmpty()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());  // QString::operator<: code-unit order
  return names;
}

KitchenPortion portionOf(const Order& order, const OrderItem& item) {
  KitchenPortion portion;
  portion.itemId = item.id;
  portion.orderNumber = order.orderNumber;
  if (!order.isRemote && order.tableNumber && !order.tableNumber->isEmpty()) portion.tableNumber = order.tableNumber;
  portion.isRemote = order.isRemote;
  portion.quantity = item.quantity;
  portion.status = item.status.toUpper();
  portion.orderCreatedAt = order.createdAt;
  return portion;
}

bool portionBefore(const KitchenPortion& a, const KitchenPortion& b) {
  if (a.orderCreatedAt != b.orderCreatedAt) return a.orderCreatedAt < b.orderCreatedAt;
  if (a.orderNumber != b.orderNumber) return a.orderNumber < b.orderNumber;
  return a.itemId < b.itemId;
}

bool lineBefore(const KitchenDishLine& a, const KitchenDishLine& b) {
  const QDateTime left = a.oldestOrderTime();
  const QDateTime right = b.oldestOrderTime();
  if (left != right) return left < right;
  return a.key < b.key;
}

}  // namespace

qint64 KitchenDishLine::totalQuantity() const {
  return std::accumulate(portions.begin(), portions.end(), qint64{0},
                         [](qint64 sum, const KitchenPortion& portion) { return sum + portion.quantity; });
}

qint64 KitchenBoard::itemsToMake() const {
  return std::accumulate(lines.begin(), lines.end(), qint64{0},
                         [](qint64 sum, const KitchenDishLine& line) { return sum + line.totalQuantity(); });
}

KitchenBoard groupKitchenLines(const QList<Order>& orders) {
  KitchenBoard board;
  QHash<QString, qsizetype> byKey;  // key → index in board.lines, which keeps first-insertion order
  for (const Order& order : orders) {
    if (isDone(order)) continue;
    if (order.status == QLatin1String("PENDING")) {
      if (std::any_of(order.items.begin(), order.items.end(), isToCook)) ++board.waitingOrderCount;
      continue;
    }
    for (const OrderItem& item : order.items) {
      if (!isToCook(item)) continue;
      const QString name = item.name.trimmed();
      const QStringList options = kitchenOptionNames(item);
      const QString note = item.note.value_or(QString()).trimmed();
      const QString key = name + QChar(0) + options.join(QChar(1)) + QChar(0) + note;
      auto found = byKey.constFind(key);
      if (found == byKey.constEnd()) {
        found = byKey.insert(key, board.lines.size());
        board.lines.push_back(KitchenDishLine{key, name, options, note, {}});
      }
      board.lines[*found].portions.push_back(portionOf(order, item));
    }
  }
  for (KitchenDishLine& line : board.lines) std::sort(line.portions.begin(), line.portions.end(), portionBefore);
  std::sort(board.lines.begin(), board.lines.end(), lineBefore);
  return board;
}

QList<KitchenDishLine> previewPendingLines(const QList<Order>& orders) {
  QList<Order> accepted;
  for (const Order& order : orders) {
    if (order.status == QLatin1String("PENDING")) accepted.push_back(order.copyWith(QStringLiteral("PREPARING")));
  }
  return groupKitchenLines(accepted).lines;
}

QList<Order> applyLocalItemStatuses(const QList<Order>& orders, const QHash<QString, QString>& statuses) {
  if (statuses.isEmpty()) return orders;
  QList<Order> result;
  result.reserve(orders.size());
  for (const Order& order : orders) {
    const bool touched = std::any_of(order.items.begin(), order.items.end(),
                                     [&statuses](const OrderItem& item) { return statuses.contains(item.id); });
    if (!touched) {
      result.push_back(order);
      continue;
    }
    QList<OrderItem> items;
    items.reserve(order.items.size());
    for (const OrderItem& item : order.items) {
      const auto mapped = statuses.constFind(item.id);
      items.push_back(mapped == statuses.constEnd() ? item : item.copyWith(*mapped));
    }
    result.push_back(order.copyWith(std::nullopt, std::nullopt, std::move(items)));
  }
  return result;
}

}  // namespace corvel
