#pragma once
// The categories of the store's menu, in their order: a row per category with its dish count, its
// drag handle and its show/hide switch, then the add button; with none, the empty state over the
// add button. A drag writes the new order, a tap edits, a pull reloads the categories (not the
// dishes). While the categories load it shows the loader, after a failure the error with Retry.

#include "app/features/menu/menu_category.h"
#include "platform/reactive/consumer.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <exception>

class QScrollArea;
class QVBoxLayout;

namespace corvel {

class CategoryRow;
class HandleReorderList;
class KeptViewsStack;
class MenuAddButton;
class MenuEmptyState;
class RefreshableScroll;

class MenuCategoriesTab final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int rowGap = 10;

  explicit MenuCategoriesTab(QWidget* parent);

  // The categories as shown, by sortOrder.
  const QList<MenuCategory>& shownCategories() const { return shown_; }
  CategoryRow* rowFor(const QString& categoryId) const;
  HandleReorderList* reorderList() const { return rows_; }
  QScrollArea* scrollArea() const { return scroll_; }
  RefreshableScroll* refreshable() const { return refreshable_; }
  MenuAddButton* addButton() const { return add_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void showData(const QList<MenuCategory>& categories, const QHash<QString, int>& dishCounts);
  void showError(std::exception_ptr error);
  void onRowsReordered(int from, int to);
  void editCategory(const MenuCategory& category);
  void toggleCategory(const MenuCategory& category);
  void addCategory();

  KeptViewsStack* states_;
  QWidget* data_;
  QScrollArea* scroll_;
  RefreshableScroll* refreshable_;
  QVBoxLayout* pageColumn_;
  MenuEmptyState* empty_;
  HandleReorderList* rows_;
  MenuAddButton* add_;
  QList<MenuCategory> shown_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
