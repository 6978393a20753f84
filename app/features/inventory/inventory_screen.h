#pragma once
// The stock of the current store at "/inventory": behind the clock-in gate, a search field over
// every ingredient as a card in a grid (status, days left, level bar). A card opens the
// ingredient's editor, its Import button the stock adjustment, the "+" of the header the new
// ingredient; Refresh and a pull reload every data group and wait for the next list.

#include "app/features/inventory/inventory_item.h"
#include "app/ui/async_phase.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>

class QScrollArea;
class QVBoxLayout;

namespace corvel {

class AppTextField;
class EmptyStateView;
class KeptViewsStack;
class KeyedList;
class RefreshableScroll;
class StaggerScope;

// The side margin of the page: 32 from a window of 1024, 28 from 744, else 16.
int inventorySideMargin(double screenWidth);

class InventoryScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int gridGap = 8;

  explicit InventoryScreen(QWidget* parent);

  QString query() const { return query_; }
  KeyedList* grid() const { return grid_; }
  RefreshableScroll* refreshableScroll() const { return refreshable_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void showItems(const QList<InventoryItem>& items);
  void updateLayoutForWidth();
  void openEditorFor(const InventoryItem& item);
  void openAdjustFor(const InventoryItem& item);

  QString query_;
  KeptViewsStack* states_ = nullptr;
  QWidget* dataView_ = nullptr;
  QVBoxLayout* dataColumn_ = nullptr;
  EmptyStateView* empty_ = nullptr;
  QWidget* listView_ = nullptr;
  AppTextField* search_ = nullptr;
  EmptyStateView* noMatch_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* gridColumn_ = nullptr;
  RefreshableScroll* refreshable_ = nullptr;
  StaggerScope* stagger_ = nullptr;
  KeyedList* grid_ = nullptr;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
