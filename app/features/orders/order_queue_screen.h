#pragma once
// The floor staff's list of the store's active orders at "/orders": the live orders as blocks (one
// per table, one for the counter, one for delivery), narrowed by three filter chips. The screen
// only watches the live orders; Refresh, Retry, the stale banner and a pull reload them. The
// filter lives as long as the screen, so each opening starts at all.

#include "app/features/orders/order_queue_groups.h"
#include "app/features/orders/queue_filter.h"
#include "app/ui/async_phase.h"
#include "app/ui/pressable_ink_tile.h"
#include "platform/reactive/consumer.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <exception>

class QScrollArea;

namespace corvel {

class KeptViewsStack;
class KeyedList;
class PlainLabel;
class RefreshableScroll;
class StaleDataBanner;

// A pill of the chip row: the brand teal with white text while selected, else white with a light
// border and grey text.
class QueueFilterChip final : public PressableInkTile {
  Q_OBJECT
 public:
  explicit QueueFilterChip(QWidget* parent);
  void setText(const QString& text);
  QString text() const { return text_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool selected_ = false;
};

class OrderQueueScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int desktopGap = 16;
  static constexpr int gap = 12;

  // `parent` stands inside the app's provider and localization scopes.
  explicit OrderQueueScreen(QWidget* parent);

  QueueFilter filter() const { return filter_; }
  void setFilter(QueueFilter filter);
  RefreshableScroll* refreshableScroll() const { return refreshable_; }
  KeyedList* grid() const { return grid_; }

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateView();
  void applyGrid();

  QueueFilter filter_ = QueueFilter::all;
  KeptViewsStack* states_ = nullptr;
  QWidget* dataView_ = nullptr;
  StaleDataBanner* stale_ = nullptr;
  QWidget* chipRow_ = nullptr;
  std::array<QueueFilterChip*, 3> chips_{};
  QScrollArea* scroll_ = nullptr;
  RefreshableScroll* refreshable_ = nullptr;
  QWidget* emptyAll_ = nullptr;
  PlainLabel* emptyTitle_ = nullptr;
  PlainLabel* emptyBody_ = nullptr;
  PlainLabel* emptyFilter_ = nullptr;
  KeyedList* grid_ = nullptr;
  // The counts and blocks of the last list shown, followed from each list to the next.
  OrderTally<QueueFilterCounts> filterCounts_{queueFilterCountsOf};
  QueueBlocks blocks_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
