#pragma once
// Sending a table's cart to the kitchen as one order of its session, with the client order id that
// makes a resend after a lost reply harmless, and leaving the order screen once the service has
// answered.

#include "app/features/tables/client_order_id_keeper.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

class QWidget;

namespace corvel {

class CartModel;

// The page leaves its route: a pop when the route can pop, otherwise a go to "/tables".
void popOrGoToTables(QWidget* page);

// The send of one visit of the order screen: the screen's session and cart, the keeper of its
// client order id and the sending flag. It lives as a child of the screen, so a reply that comes
// after the screen has gone changes nothing.
class CartSender final : public QObject {
  Q_OBJECT
 public:
  // `screen` is the parent; `cart` must live as long as it. The keeper reads the device clock.
  CartSender(QString sessionId, const CartModel* cart, const platform::Clock& clock, QWidget* screen,
             ClientOrderIdKeeper::IdSource idSource = {});

  bool sending() const { return sending_; }
  ClientOrderIdKeeper& keeper() { return keeper_; }

  // Sends the lines of the cart with a quantity above 0 as one order, unless there are none or a
  // send is running. A reply forgets the id, pops the screen and shows the toast of the outcome;
  // a failure keeps the cart and the id (ORDER_KEY_CONFLICT forgets it), clears the flag and shows
  // the error. Never throws.
  [[nodiscard]] QCoro::Task<> sendCartToKitchen();

 Q_SIGNALS:
  void sendingChanged(bool sending);

 private:
  void setSending(bool sending);

  QString sessionId_;
  const CartModel* cart_;
  QWidget* screen_;
  ClientOrderIdKeeper keeper_;
  bool sending_ = false;
};

}  // namespace corvel
