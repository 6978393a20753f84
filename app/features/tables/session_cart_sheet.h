#pragma once
// The review sheet of a table's cart on narrow windows: the lines with their steppers, the total
// they add, and "Add more" or "Send to kitchen". It shows the screen's own cart and asks the
// screen for every change through quantityChanged, so it never holds a copy of the lines.

#include "app/features/tables/cart_line.h"
#include "app/features/tables/cart_sheet_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace corvel {

class CartModel;
class KeyedList;
class ModalRoute;
class PlainLabel;
class PrimaryButton;

class SessionCartSheet final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int linesMaxHeight = 360;
  static constexpr int buttonHeight = 44;

  // Built by the sheet's route; it shows `cart` as it changes.
  SessionCartSheet(ModalRoute* route, QString tableLabel, const CartModel* cart, QWidget* parent = nullptr);

 Q_SIGNALS:
  // A stepper of a line asked for a new quantity.
  void quantityChanged(const corvel::CartLine& line, int quantity);

 private:
  void updateView();

  ModalRoute* route_;
  QPointer<const CartModel> cart_;
  QScrollArea* scroll_;
  KeyedList* lines_;
  PlainLabel* empty_;
  QLabel* total_;
  PrimaryButton* send_;
};

// Opens the sheet over the window of `context` on the screen's cart; each stepper change goes to
// setLineQuantity of the cart. The action the sheet closed with, or none when dismissed.
[[nodiscard]] QCoro::Task<std::optional<CartSheetAction>> showSessionCartSheet(QWidget* context, QString tableLabel,
                                                                               CartModel* cart);

}  // namespace corvel
