#pragma once
// The kitchen's work list from the live orders: dish lines, each gathering every open order line
// of one dish made the same way (same options, same note), one portion per order line. Pure
// functions of their inputs. Order statuses are compared exactly; item statuses upper-cased, and
// PENDING and PREPARING lines are still to cook. Texts sort by code unit, never by collation.

#include "app/features/orders/order.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvel {

struct KitchenPortion {
  QString itemId;
  QString orderNumber;
  std::optional<QString> tableNumber;  // none for a remote order and for an empty table number
  bool isRemote = false;
  qint64 quantity = 1;
  QString status;  // upper-cased
  QDateTime orderCreatedAt;

  friend bool operator==(const KitchenPortion&, const KitchenPortion&) = default;
};

struct KitchenDishLine {
  QString key;                     // name, U+0000, the options joined by U+0001, U+0000, note
  QString name;                    // trimmed
  QStringList options;             // trimmed, empty ones dropped, sorted
  QString note;                    // trimmed; "" without one
  QList<KitchenPortion> portions;  // never empty; oldest first, then by order number, then item id

  qint64 totalQuantity() const;
  QDateTime oldestOrderTime() const { return portions.isEmpty() ? QDateTime() : portions.first().orderCreatedAt; }

  friend bool operator==(const KitchenDishLine&, const KitchenDishLine&) = default;
};

struct KitchenBoard {
  QList<KitchenDishLine> lines;  // oldest first, then by key
  int waitingOrderCount = 0;     // PENDING orders that still hold a line to cook

  qint64 itemsToMake() const;
  bool onlyWaiting() const { return lines.isEmpty() && waitingOrderCount > 0; }

  friend bool operator==(const KitchenBoard&, const KitchenBoard&) = default;
};

// The lines of the accepted orders (any status but PENDING, COMPLETED and CANCELLED) and the count
// of the waiting ones.
KitchenBoard groupKitchenLines(const QList<Order>& orders);
// The lines the PENDING orders will bring once accepted.
QList<KitchenDishLine> previewPendingLines(const QList<Order>& orders);
// The orders with the kitchen's own item statuses laid over them (item id → status). An empty map
// gives the list itself; an order none of whose lines is overridden stays as it was.
QList<Order> applyLocalItemStatuses(const QList<Order>& orders, const QHash<QString, QString>& statuses);

}  // namespace corvel
