#pragma once
// One dish in the dishes tab: its thumbnail (48 px from a 600 px wide window, else 44), its name
// over "category · price" (the price alone when the category is not known), and the "On sale"
// switch. The thumbnail and the texts are drawn at 45 % opacity while the dish is off sale; the
// card stays tappable and its switch works. A tap edits the dish; the switch asks for the other
// status, whatever value it reports.

#include "app/features/menu/dish.h"
#include "app/features/menu/menu_card.h"

#include <functional>

class QGraphicsOpacityEffect;

namespace corvel {

class DishThumbnail;
class ElidedLabel;
class MenuSwitch;
class NetworkImageLoader;

class DishCard final : public MenuCard {
  Q_OBJECT
 public:
  static constexpr qreal dimmedOpacity = 0.45;
  static constexpr int wideThumbnail = 48;
  static constexpr int narrowThumbnail = 44;

  using OnDish = std::function<void(const Dish&)>;

  DishCard(const Dish& dish, const QString& categoryName, NetworkImageLoader* images, OnDish onEdit, OnDish onToggle,
           QWidget* parent = nullptr);

  void setDish(const Dish& dish, const QString& categoryName);
  const Dish& dish() const { return dish_; }
  // Puts the switch back on the dish's loaded status (after a failed toggle).
  void showLoadedStatus();
  qreal contentOpacity() const { return dish_.isActive() ? 1.0 : dimmedOpacity; }

  DishThumbnail* thumbnail() const { return thumbnail_; }
  ElidedLabel* nameLabel() const { return name_; }
  ElidedLabel* subtitleLabel() const { return subtitle_; }
  MenuSwitch* statusSwitch() const { return switch_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();

  Dish dish_;
  QString categoryName_;
  QGraphicsOpacityEffect* dim_;
  DishThumbnail* thumbnail_;
  ElidedLabel* name_;
  ElidedLabel* subtitle_;
  MenuSwitch* switch_;
};

}  // namespace corvel
