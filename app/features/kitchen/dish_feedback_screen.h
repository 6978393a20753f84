#pragma once
// What guests said about the kitchen's dishes over the server's period: the average and count,
// the dishes worth checking and the recent ratings, paged towards older ones. One dish can be
// singled out.

#include "app/features/performance/dish_rating.h"
#include "app/ui/pressable_ink_tile.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <optional>

class QBoxLayout;
class QLabel;
class QScrollArea;

namespace corvel {

class ElidedLabel;
class KeptViewsStack;
class KeyedList;
class PlainLabel;
class SecondaryButton;

// The title of a block of the page.
class FeedbackSectionTitle final : public QWidget {
  Q_OBJECT
 public:
  FeedbackSectionTitle(const QString& text, QWidget* parent);
};

// The average and the count of the page or of the selected dish.
class DishFeedbackSummary final : public QWidget {
  Q_OBJECT
 public:
  explicit DishFeedbackSummary(QWidget* parent);
  void setNumbers(double average, qint64 count);
  QString averageText() const;
  QString countText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* average_;
  QLabel* count_;
};

// One dish over the period; a tap selects it (not without a menu item id).
class DishStatRow final : public PressableInkTile {
  Q_OBJECT
 public:
  DishStatRow(const DishRatingStat& stat, bool selected, std::function<void(QString, QString)> onSelect,
              QWidget* parent);
  void setStat(const DishRatingStat& stat, bool selected);
  const DishRatingStat& stat() const { return stat_; }
  bool isSelected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  DishRatingStat stat_;
  bool selected_;
  std::function<void(QString, QString)> onSelect_;
  QWidget* content_ = nullptr;
};

// Runs its callback when the window comes back from hidden or minimised; a focus change alone does
// not count.
class WindowShownAgainListener final : public QObject {
  Q_OBJECT
 public:
  WindowShownAgainListener(QWidget* view, std::function<void()> onShownAgain);
  // Follows the view's window from now on (again after the view moved to another window).
  void attach();

 private:
  void onVisibility(QWindow::Visibility visibility);

  QPointer<QWidget> view_;
  QPointer<QWindow> window_;
  QWindow::Visibility last_ = QWindow::Hidden;
  std::function<void()> onShownAgain_;
};

class DishFeedbackScreen final : public QWidget {
  Q_OBJECT
 public:
  explicit DishFeedbackScreen(QWidget* parent);

  const QString& selectedDishId() const { return selectedDishId_; }
  const QString& selectedDishName() const { return selectedDishName_; }
  bool isLoadingMore() const { return loadingMore_; }
  int pageGeneration() const { return pageGeneration_; }
  // The cursor of the next older page as shown now; none when there is none.
  std::optional<QString> cursor() const;

  void selectDish(const QString& id, const QString& name);
  [[nodiscard]] QCoro::Task<> refreshDishFeedback();
  [[nodiscard]] QCoro::Task<> loadMoreRatings(QString cursor, KitchenDishRatings page);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void resetPaging();
  void updateView();
  void showPage(const KitchenDishRatings& page, bool stale, bool reloading);
  bool isSamePage(int generation, const QString& dishId, const KitchenDishRatings& page) const;
  void placeColumns();

  QString selectedDishId_;
  QString selectedDishName_;
  std::optional<KitchenDishRatings> basePage_;
  QList<DishRating> extraFeed_;
  std::optional<QString> cursorOverride_;
  bool loadingMore_ = false;
  int pageGeneration_ = 0;
  std::optional<KitchenDishRatings> shownPage_;

  QWidget* filterBar_;
  PlainLabel* filterText_;
  QWidget* staleHost_;
  QWidget* stale_ = nullptr;
  KeptViewsStack* states_;
  QWidget* dataView_;
  QScrollArea* scroll_;
  PlainLabel* period_;
  QWidget* empty_;
  QWidget* blocks_;
  QBoxLayout* blocksLayout_;
  DishFeedbackSummary* summary_;
  KeyedList* stats_;
  KeyedList* feed_;
  SecondaryButton* loadMore_;
  WindowShownAgainListener* showListener_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
