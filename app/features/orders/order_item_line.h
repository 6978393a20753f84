#pragma once
// One line of an order in its detail: the quantity, the name, the amount, the status and the menu
// of the line's next statuses. It updates in place when its item changes, so a menu open on it
// stays open; a menu whose choices no longer apply closes.

#include "app/features/orders/order.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;

namespace corvel {

class SecondaryButton;
class StatusBadge;

// The items' next statuses: PENDING → PREPARING, CANCELLED; PREPARING → READY, CANCELLED; none else.
QStringList nextItemStatuses(const QString& status);

class OrderItemLine final : public QWidget {
  Q_OBJECT
 public:
  // A status picked from the line's menu.
  using PickStatus = std::function<void(const QString& itemId, const QString& status)>;

  OrderItemLine(const OrderItem& item, PickStatus pick, QWidget* parent);

  void setItem(const OrderItem& item);
  const OrderItem& item() const { return item_; }
  // The menu open on the line, or null.
  QMenu* openMenu() const;

 private:
  void showItem();
  void popUpMenu();

  OrderItem item_;
  PickStatus pick_;
  QLabel* quantity_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* amount_ = nullptr;
  StatusBadge* badge_ = nullptr;
  SecondaryButton* more_ = nullptr;
  QLabel* options_ = nullptr;
  QLabel* note_ = nullptr;
  QStringList menuChoices_;
  QPointer<QMenu> menu_;
};

}  // namespace corvel
