#pragma once
// One line of a table's cart as the cart panel and the cart sheet show it: the dish name, the
// line's options and note, a stepper with minimum 0 and the line total at the right.

#include "app/features/tables/cart_line.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace corvel {

class ElidedLabel;
class QuantityStepper;

class CartLineRow : public QWidget {
  Q_OBJECT
 public:
  // Called with the line as shown and the quantity asked for.
  using OnQuantityChanged = std::function<void(const CartLine& line, int quantity)>;

  // The dish name over at most four lines.
  CartLineRow(const CartLine& line, OnQuantityChanged onQuantityChanged, QWidget* parent = nullptr)
      : CartLineRow(line, std::move(onQuantityChanged), 4, parent) {}

  void setLine(const CartLine& line);
  const CartLine& line() const { return line_; }
  QuantityStepper* stepper() const { return stepper_; }

 protected:
  CartLineRow(const CartLine& line, OnQuantityChanged onQuantityChanged, int nameLines, QWidget* parent);

 private:
  CartLine line_;
  OnQuantityChanged onQuantityChanged_;
  ElidedLabel* name_;
  ElidedLabel* detail_;
  QuantityStepper* stepper_;
  QLabel* total_;
};

// The same line in the cart sheet: the dish name over at most two lines.
class SessionCartLineRow final : public CartLineRow {
  Q_OBJECT
 public:
  SessionCartLineRow(const CartLine& line, OnQuantityChanged onQuantityChanged, QWidget* parent = nullptr)
      : CartLineRow(line, std::move(onQuantityChanged), 2, parent) {}
};

}  // namespace corvel
