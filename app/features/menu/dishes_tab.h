#pragma once
// The dishes of the store's menu, in the service's order: a grid of dish cards (tiles at least
// 340 px wide) and "Add dish", which waits for the categories and needs one (with none loaded, a
// note under it says to add a category first); with no dish, the empty state over the add
// button. A tap on a card edits the dish, its switch puts it on or off sale (a failure toasts); a
// pull reloads the dishes (nothing else). While the dishes load it shows the loader, after a
// failure the error with Retry.

#include "app/features/menu/dish.h"
#include "platform/reactive/consumer.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace corvel {

class DishCard;
class MenuAddButton;
class MenuCardGrid;
class MenuEmptyState;
class PageStateStack;

class DishesTab final : public QWidget {
  Q_OBJECT
 public:
  static constexpr double minTileWidth = 340;
  static constexpr int sectionGap = 12;

  explicit DishesTab(QWidget* parent);

  PageStateStack* states() const { return states_; }
  MenuCardGrid* grid() const { return grid_; }
  MenuEmptyState* emptyState() const { return empty_; }
  MenuAddButton* addButton() const { return add_; }
  DishCard* cardFor(const QString& dishId) const;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void updateAddButton();
  void showDishes(const QList<Dish>& dishes, const QHash<QString, QString>& categoryNames);
  void editDish(const std::optional<Dish>& dish);
  void toggleDish(const Dish& dish);

  PageStateStack* states_;
  QVBoxLayout* column_;
  MenuEmptyState* empty_;
  MenuCardGrid* grid_;
  MenuAddButton* add_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
