#pragma once
// The home dashboard at "/home", the first page after sign-in: the greeting (or, on wide views, the
// page title), today's date with the state of today's shift, the shift cards, one tile per area of
// work that the permissions open, and today's three numbers. All numbers come from providers; the
// page keeps no state of its own. Pulling down, or the header's refresh button, reloads every data
// group; a pull ends when the attendance status has loaded again.
//
// The layout follows the page's own width: wide from 1024 px (the tiles in a column beside the
// shift cards and today's numbers), else one column. Values update the widgets in place; only a
// change between the two layouts rearranges them.

#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace corvel {

class ClockOutClaimBanner;
class ElidedLabel;
class HomeDateLine;
class HomeGreetingHeader;
class HomeRoleTiles;
class HomeSectionTitle;
class HomeTodayStats;
class RefreshableScroll;
class ScreenHeader;
class ShiftStatusCard;
class ShiftTasksCard;
class WorkplaceHeader;

namespace platform {
class ProviderContainer;
}

// The pull's extra step: awaits the attendance status of `container` (its load after the
// invalidation). Returns at once without a container.
[[nodiscard]] QCoro::Task<void> awaitAttendanceStatusReload(QPointer<platform::ProviderContainer> container);

class HomeScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideFrom = 1024;

  // `parent` stands inside the app's provider and localization scopes.
  explicit HomeScreen(QWidget* parent);
  ~HomeScreen() override;

  bool isWideLayout() const { return wide_; }
  RefreshableScroll* refreshableScroll() const { return refreshable_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateView();
  void applyLayout();
  void arrange();

  bool wide_ = false;
  bool arranged_ = false;
  QScrollArea* scroll_;
  RefreshableScroll* refreshable_;
  QWidget* content_;
  QVBoxLayout* column_ = nullptr;
  HomeGreetingHeader* greeting_;
  ScreenHeader* screenHeader_;
  ElidedLabel* wideTitle_;
  HomeDateLine* dateLine_;
  WorkplaceHeader* workplace_;
  ClockOutClaimBanner* claimBanner_;
  ShiftStatusCard* statusCard_;
  ShiftTasksCard* tasksCard_;
  HomeSectionTitle* tilesTitle_;
  HomeRoleTiles* tiles_;
  HomeSectionTitle* todayTitle_;
  HomeTodayStats* stats_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
