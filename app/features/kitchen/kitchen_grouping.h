#pragma once
// The kitchen's work list from the live orders: dish lines, each gathering every open order line
// of one dish made the same way (same options, same note), one portion per order line. Pure
// functions of their inputs. Order statuses are compared exactly; item statuses upper-cased, and
// PENDING and PREPARING lines are still to cook. Texts sort by code unit, never by collation.

#include "app/features/orders/order.h"
#include "app/features/orders/order_list.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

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
KitchenBoard groupKitchenLines(const OrderList& orders);

// groupKitchenLines for one list after another, doing only what the change since the last list
// needs: an order equal to the one the last list held keeps its portions, and a line none of
// whose orders came, went or changed is the line of the last board itself, its lists shared, so
// that comparing it with what a screen shows costs nothing. A busy kitchen's list changes by one
// order at a time, and regrouping thousands of lines on each change cost what the list holds.
class KitchenBoardBuilder {
 public:
  KitchenBoardBuilder() = default;
  // It points into its own tables: a copy would point into the original's.
  KitchenBoardBuilder(const KitchenBoardBuilder&) = delete;
  KitchenBoardBuilder& operator=(const KitchenBoardBuilder&) = delete;
  KitchenBoardBuilder(KitchenBoardBuilder&&) = default;
  KitchenBoardBuilder& operator=(KitchenBoardBuilder&&) = default;

  KitchenBoard build(const OrderList& orders);
  // previewPendingLines, built the same way.
  QList<KitchenDishLine> buildPreview(const OrderList& orders);

 private:
  // One line to cook of an order, as it joins its dish line.
  struct Piece {
    QString lineKey;
    QString name;
    QStringList options;
    QString note;
    KitchenPortion portion;
    qint64 createdMs = 0;  // the order's time as a number, for sorting
    bool validTime = false;

    friend bool operator==(const Piece& a, const Piece& b) { return a.lineKey == b.lineKey && a.portion == b.portion; }
  };
  struct Held {
    Order order;
    QList<Piece> pieces;
    bool waiting = false;  // PENDING with a line to cook
    quint64 seenInBuild = 0;
    std::size_t place = 0;  // its place in the last list
  };
  struct TextHash {
    std::size_t operator()(const QString& text) const noexcept { return qHash(text); }
  };

  static Held heldFor(const Order& order);
  static void touchChanged(QSet<QString>& touched, const QList<Piece>& before, const QList<Piece>& after);
  // Takes in a small change from the last list without walking the others; false, having changed
  // nothing, when it cannot (repeats of an id, a change of much of the list).
  bool follow(const OrderList& orders);
  // The touched lines from the orders in list order (repeats included), or from the index alone.
  void rebuildLines(const QSet<QString>& touched, const std::vector<const Held*>& sequence);
  void rebuildIndexedLines(const QSet<QString>& touched);
  // The lines of these keys from the pieces found for them (none: the line is gone).
  void setLines(QHash<QString, std::vector<const Piece*>>& pieces);
  // Adds the order to, or takes it from, the lines it has a piece in.
  void index(const Held& held, bool add);

  std::unordered_map<QString, Held, TextHash> orders_;  // by order id; nodes stay put as it grows
  std::deque<Held> repeats_;                            // orders whose id came earlier in the list
  QSet<QString> repeatKeys_;                            // the lines the repeats fed in the last build
  std::vector<Held*> lastSequence_;                     // the last list's orders as held (repeats: null)
  OrderList last_;                                      // the last list, place for place with lastSequence_
  QHash<QString, KitchenDishLine> lines_;               // by key, as last built
  // By line key, the orders of orders_ with a piece in it, kept through every change: a reload
  // that changes a few orders touches only their lines. The repeats are not in it.
  QHash<QString, QSet<const Held*>> linesHeld_;
  OrderList previewWaiting_;                            // the waiting orders of the last preview
  OrderList previewAccepted_;                           // and their accepted copies, place for place
  KitchenBoard board_;
  quint64 builds_ = 0;
  bool placesStale_ = false;  // the places of lastSequence_'s orders are to be set again
};

// The lines the PENDING orders will bring once accepted.
QList<KitchenDishLine> previewPendingLines(const OrderList& orders);
// The orders with the kitchen's own item statuses laid over them (item id → status). An empty map
// gives the list itself; an order none of whose lines is overridden stays as it was.
OrderList applyLocalItemStatuses(const OrderList& orders, const QHash<QString, QString>& statuses);

}  // namespace corvel
