#pragma once
// The parts of the order screen's dish list: a dish as a tile of the grid or a row of the list,
// the count of its active option groups, and the category chips above the list.

#include "app/features/menu/dish.h"
#include "app/features/tables/dish_options_sheet.h"
#include "platform/reactive/consumer.h"

#include <QString>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;

namespace corvel {

class ElidedLabel;
class QuantityStepper;
class StepperButton;

// N followed by " option groups" when the dish's groups are known and N of them are "ACTIVE"
// (N above 0); otherwise nothing. Building it starts the load of the dish's groups.
class DishOptionGroupsHint final : public QWidget {
  Q_OBJECT
 public:
  DishOptionGroupsHint(QString dishId, QWidget* parent);
  const QString& dishId() const { return dishId_; }
  void setDishId(QString dishId);
  // The text shown; empty when nothing is.
  QString text() const;

 private:
  void updateView();

  QString dishId_;
  ElidedLabel* label_;
  platform::Consumer consumer_;  // last: destroyed first
};

// A category's chip: filled in the brand colour with white text while selected, else white with a
// grey border.
class CategoryChip final : public OptionChoicePill {
  Q_OBJECT
 public:
  CategoryChip(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent = nullptr)
      : OptionChoicePill(label, selected, std::move(onTap), parent) {}
};

// One dish: its name, price and option-group hint at the left; at the right a round "+" while the
// cart holds none of it on a single line, else a stepper of that line's quantity (minimum 0). A tap
// anywhere else opens the dish's options.
class DishRow final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int tileHeight = 116;
  static constexpr int plusDiameter = 34;

  struct Actions {
    std::function<void(const Dish&)> quickAdd;          // the "+"
    std::function<void(const Dish&)> openOptions;       // a tap on the row
    std::function<void(const Dish&, int)> setQuantity;  // the stepper
  };

  DishRow(const Dish& dish, Actions actions, QWidget* parent);

  // `cartQuantity`: cartQuantityOf the dish.
  void setDish(const Dish& dish, int cartQuantity);
  // A tile of the grid (a card of fixed height), or a row of the list card, with a divider above
  // it unless it is the first.
  void setTileStyle(bool tile);
  void setFirst(bool first);
  const Dish& dish() const { return dish_; }
  bool isTile() const { return tile_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void placeParts();

  Dish dish_;
  Actions actions_;
  bool tile_ = false;
  bool first_ = true;
  bool pressed_ = false;
  QGridLayout* grid_;
  ElidedLabel* name_;
  QWidget* figures_;
  QLabel* price_;
  DishOptionGroupsHint* hint_;
  QWidget* control_;
  StepperButton* plus_;
  QuantityStepper* stepper_;
};

}  // namespace corvel
