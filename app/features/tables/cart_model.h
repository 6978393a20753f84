#pragma once
// The cart of one visit of a table's order screen: an ordered list of lines that the screen owns
// and its sheets edit through it, so nobody holds a copy. After every change no line has a
// quantity below 1, and `changed` tells the views.

#include "app/features/tables/cart_line.h"

#include <QList>
#include <QObject>
#include <QtGlobal>

namespace corvel {

class CartModel : public QObject {
  Q_OBJECT
 public:
  explicit CartModel(QObject* parent = nullptr) : QObject(parent) {}

  const QList<CartLine>& lines() const { return lines_; }
  bool isEmpty() const { return lines_.isEmpty(); }

  // Merges the line into the first line with the same key (adding its quantity), else appends it.
  // A line with a quantity below 1 adds nothing.
  void addCartLine(CartLine line);
  // Sets the quantity of the line with that line's key, then removes every line below 1.
  void setLineQuantity(const CartLine& line, int quantity);
  // The same for the one line of the dish; with none or several lines of the dish it does nothing.
  void setDishQuantity(const Dish& dish, int quantity);
  // The quantity of the dish's line when exactly one line holds the dish, else 0.
  int cartQuantityOf(const Dish& dish) const;
  // The sum of the quantities.
  int cartItemCount() const;
  // The sum of the line totals.
  qint64 cartTotal() const;

 Q_SIGNALS:
  void changed();

 private:
  void dropEmptyLines();

  QList<CartLine> lines_;
};

}  // namespace corvel
