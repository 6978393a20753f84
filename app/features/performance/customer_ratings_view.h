#pragma once
// The section "From customers" of "My reviews": the ratings of the orders the staff member worked
// on and, for kitchen staff, a second tab with the ratings of the dishes they cooked. Each tab shows
// its own provider's states; a failure stays inside the tab.

#include "app/ui/states/page_state_stack.h"
#include "platform/reactive/consumer.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace corvel {

class KeyedList;
class RatingsMessageCard;
class RatingsSummaryCard;

// One tab's states: a loader while nothing has loaded, a message card (empty, or failed with
// Retry), or the summary with a card per rating: at least 620 px wide the cards in three fifths
// and the summary at their right in two, narrower the summary above the cards.
class RatingsSectionView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int rowFrom = 620;
  enum class Shown { loader, message, ratings };

  Shown shown() const { return shown_; }
  RatingsSummaryCard* summary() const { return summary_; }
  KeyedList* cards() const { return cards_; }
  // Whether the summary stands at the right of the cards.
  bool summaryBeside() const;

 protected:
  explicit RatingsSectionView(QWidget* parent);
  // The loader, the failure with Retry, or `emptyText` for empty ratings, as `value` has it; true
  // when it has ratings to show (then the caller fills cards() and calls showRatings).
  template <typename Ratings>
  bool showStateOf(const platform::AsyncValue<Ratings>& value, std::function<void()> retry, const QString& emptyText) {
    switch (pageStateOf(value)) {
      case PageStateStack::Shown::loader: showLoader(); return false;
      case PageStateStack::Shown::error: showFailure(value.error(), std::move(retry)); return false;
      case PageStateStack::Shown::page: break;
    }
    if (!value.value().isEmpty()) return true;
    showMessage(emptyText, {}, {});
    return false;
  }
  void showLoader();
  void showFailure(const std::exception_ptr& error, std::function<void()> retry);
  void showMessage(const QString& message, const QString& actionLabel, std::function<void()> action);
  // The summary; the cards (filled by the caller through cards()) show when `withCards`.
  void showRatings(double average, const QString& label, bool withCards);
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();
  void dropLoader();
  void dropMessage();

  Shown shown_ = Shown::loader;
  QVBoxLayout* column_;
  QPointer<QWidget> loader_;
  QPointer<RatingsMessageCard> message_;
  QString messageKey_;
  QWidget* ratings_;
  QBoxLayout* ratingsLayout_;
  RatingsSummaryCard* summary_;
  KeyedList* cards_;
};

// The ratings of the orders the staff member worked on (customerRatingsProvider).
class ServiceRatingsView final : public RatingsSectionView {
  Q_OBJECT
 public:
  explicit ServiceRatingsView(QWidget* parent);

 private:
  void updateView();

  platform::Consumer consumer_;  // last: destroyed first
};

// The tab "Dishes I made" (myDishRatingsProvider).
class MyDishRatingsTab final : public RatingsSectionView {
  Q_OBJECT
 public:
  explicit MyDishRatingsTab(QWidget* parent);

 private:
  void updateView();

  platform::Consumer consumer_;  // last: destroyed first
};

class CustomerRatingsView final : public QWidget {
  Q_OBJECT
 public:
  explicit CustomerRatingsView(QWidget* parent);
  // The tab row; hidden without the kitchen permission.
  QWidget* tabs() const { return tabs_; }
  bool dishesChosen() const { return dishesChosen_; }

 private:
  void updateView();
  void choose(bool dishes);
  void buildTabs(bool dishes);

  bool dishesChosen_ = false;
  QWidget* tabs_;
  QHBoxLayout* tabsRow_;
  bool tabsBuiltFor_ = false;
  bool tabsBuilt_ = false;
  ServiceRatingsView* service_;
  QPointer<MyDishRatingsTab> dishes_;
  QVBoxLayout* column_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
