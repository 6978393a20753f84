#pragma once
// The cart beside the dishes on wide windows (its lines, what the session already ordered, the
// total added and "Send to kitchen"), and the bar under the dishes on narrow ones (the item count,
// the total and "View cart").

#include "app/features/tables/session_orders.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace corvel {

class CartModel;
class KeyedList;
class PrimaryButton;

class TableOrderCartPanel final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int desktopWidth = 370;
  static constexpr int otherWidth = 216;
  static constexpr int buttonHeight = 44;

  // Stepper changes go to setLineQuantity of `cart`, which must outlive the panel.
  TableOrderCartPanel(const QString& tableLabel, CartModel* cart, std::function<void()> onSend, QWidget* parent);

  // The lines of `cart`, the summary of the session's orders (none while it has no value) and
  // whether a send is running.
  void updateView(const std::optional<SessionOrdersSummary>& summary, bool sending);

 private:
  CartModel* cart_;
  QScrollArea* scroll_;
  KeyedList* lines_;
  QLabel* empty_;
  QWidget* ordered_;
  QLabel* orderedFigures_;
  QLabel* total_;
  PrimaryButton* send_;
};

class TableOrderCartBar final : public QWidget {
  Q_OBJECT
 public:
  TableOrderCartBar(std::function<void()> onViewCart, QWidget* parent);

  void updateView(const CartModel& cart, bool sending);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* count_;
  QLabel* total_;
  PrimaryButton* view_;
};

}  // namespace corvel
