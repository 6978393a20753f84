#pragma once
// One category in the categories tab: a card with the drag handle, the name over its dish count
// (both dimmed when the category is not "ACTIVE") and the show/hide switch. A tap on the card
// edits the category; the switch asks for the other status.

#include "app/features/menu/menu_card.h"
#include "app/features/menu/menu_category.h"

#include <functional>

namespace corvel {

class ElidedLabel;
class IconView;
class MenuSwitch;

class CategoryRow final : public MenuCard {
  Q_OBJECT
 public:
  static constexpr qreal dimmedOpacity = 0.45;

  using OnCategory = std::function<void(const MenuCategory&)>;

  CategoryRow(const MenuCategory& category, int dishCount, OnCategory onEdit, OnCategory onToggle,
              QWidget* parent = nullptr);

  void setCategory(const MenuCategory& category, int dishCount);
  const MenuCategory& category() const { return category_; }
  // Puts the switch back on the category's loaded status (after a failed toggle).
  void showLoadedStatus();
  // The opacity the name and the count are drawn at.
  qreal textOpacity() const { return isActiveStatus(category_.status) ? 1.0 : dimmedOpacity; }

  IconView* handle() const { return handle_; }
  MenuSwitch* statusSwitch() const { return switch_; }
  ElidedLabel* nameLabel() const { return name_; }
  ElidedLabel* countLabel() const { return count_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void refresh();

  MenuCategory category_;
  int dishCount_ = 0;
  IconView* handle_;
  ElidedLabel* name_;
  ElidedLabel* count_;
  MenuSwitch* switch_;
};

}  // namespace corvel
