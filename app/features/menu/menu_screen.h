#pragma once
// The menu of the current store at "/menu": the title, the three tabs (Categories, Dishes, Option
// groups) and, behind the clock-in gate, a stack that keeps all three tabs alive and shows the
// selected one, so each keeps its scroll position and state while another is shown. Each opening
// starts on Dishes.

#include <QWidget>

class QStackedWidget;

namespace corvel {

class DishesTab;
class MenuCategoriesTab;
class MenuSegmentedTabs;
class OptionGroupsTab;
class PlainLabel;

class MenuScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int tabsMaxWidth = 460;
  enum TabIndex { categoriesIndex = 0, dishesIndex = 1, optionGroupsIndex = 2 };

  explicit MenuScreen(QWidget* parent);

  int selectedTab() const { return selected_; }
  void selectTab(int index);

  MenuSegmentedTabs* tabs() const { return tabs_; }
  QStackedWidget* stack() const { return stack_; }
  // The work gate around the stack (the stack itself while no gate is bound).
  QWidget* gate() const { return gate_; }
  MenuCategoriesTab* categoriesTab() const { return categories_; }
  DishesTab* dishesTab() const { return dishes_; }
  OptionGroupsTab* optionGroupsTab() const { return optionGroups_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void retranslate();
  void updatePadding();

  int selected_ = dishesIndex;
  QWidget* header_;
  PlainLabel* title_;
  MenuSegmentedTabs* tabs_;
  QStackedWidget* stack_;
  QWidget* gate_;
  MenuCategoriesTab* categories_;
  DishesTab* dishes_;
  OptionGroupsTab* optionGroups_;
};

}  // namespace corvel
