#pragma once
// The page of "/sessions/:sessionId/order": the store's dishes on sale with a search field and
// category chips, a cart filled from them (at once, or through the dish options sheet), beside the
// dishes on wide windows and behind a bar and a review sheet on narrow ones, what the session has
// already ordered, and the send to the kitchen.

#include "app/features/menu/dish.h"
#include "app/features/menu/menu_category.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace corvel {

class AppTextField;
class CartModel;
class CartSender;
class CategoryChip;
class DishListCard;
class ElidedLabel;
class EmptyStateView;
class KeptViewsStack;
class KeyedList;
class TableOrderCartBar;
class TableOrderCartPanel;

class TableOrderScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int tileMaxWidth = 280;
  static constexpr int tileGap = 12;
  static constexpr int chipsHeight = 48;
  static constexpr int loaderSize = 32;

  TableOrderScreen(QString sessionId, QString tableLabel, QWidget* parent);

  const QString& sessionId() const { return sessionId_; }
  const QString& tableLabel() const { return tableLabel_; }
  CartModel* cart() const { return cart_; }
  CartSender* sender() const { return sender_; }
  const QString& query() const { return query_; }
  const QString& selectedCategoryId() const { return selectedCategoryId_; }
  // The grid and the cart panel (at least 600 wide), or the list and the cart bar.
  bool isWideLayout() const { return wide_; }
  // The dishes listed now, in the provider's order.
  QList<Dish> shownDishes() const { return shown_; }

  // The "+" of a dish: its options when it has active option groups, else one of it into the cart.
  // A failed load of the groups leaves the cart as it was.
  [[nodiscard]] QCoro::Task<> quickAddDish(Dish dish);
  // The dish options sheet; the line it gives goes into the cart.
  [[nodiscard]] QCoro::Task<> openDishOptions(Dish dish);
  // "View cart": the cart sheet, and the send when it closes with send.
  [[nodiscard]] QCoro::Task<> reviewCartAndSend();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateView();
  void updateChips(const QList<MenuCategory>& categories);
  void applyLayout();
  void updateColumns();
  void sendCart();

  QString sessionId_;
  QString tableLabel_;
  QString query_;
  QString selectedCategoryId_;
  bool wide_ = false;
  QList<Dish> shown_;
  QList<QPair<QString, QString>> chipCategories_;  // id and name of each chip after "All"

  CartModel* cart_;
  CartSender* sender_;
  QToolButton* back_;
  ElidedLabel* title_;
  KeptViewsStack* body_;
  QWidget* ordering_;
  AppTextField* search_;
  QScrollArea* chipsScroll_;
  QWidget* chipsBox_;
  CategoryChip* allChip_;
  QList<CategoryChip*> chips_;
  QStackedWidget* dishStack_;
  EmptyStateView* noDishes_;
  QScrollArea* dishScroll_;
  DishListCard* dishCard_;
  KeyedList* dishes_;
  TableOrderCartBar* cartBar_;
  QWidget* divider_;
  TableOrderCartPanel* cartPanel_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
