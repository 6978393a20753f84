#pragma once
// The person's workplaces at "/me/workplaces": every employment with the current one marked; a
// tap switches the session to another one, and a button joins one more store with an invite
// code. While a switch or a join runs, no tile and not the join button can start another.

#include "app/auth/workplace.h"
#include "app/features/account/join_scanner_launcher.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace corvel {

class KeyedSlot;
class RefreshableScroll;
class ScreenHeader;
class SecondaryButton;
class WorkplaceList;
class WorkplaceTile;

class MyWorkplacesScreen final : public QWidget {
  Q_OBJECT
 public:
  // The scheduler runs the phone check's time limit and the sheet's timer; it must outlive the
  // screen.
  explicit MyWorkplacesScreen(QWidget* parent, platform::Scheduler& scheduler = platform::systemScheduler());
  ~MyWorkplacesScreen() override;

  RefreshableScroll* refreshable() const { return refresh_; }
  ScreenHeader* header() const { return header_; }
  WorkplaceList* list() const { return list_; }
  // "loading", "error" or "list".
  QString shownState() const { return shown_; }

  // The tap handler of a tile: switches to its workplace, then says so and goes home.
  void switchToWorkplace(WorkplaceTile* tile, const Workplace& workplace);
  // The handler of a code from the invite sheet: joins through the invite preview and says so;
  // the page stays.
  void joinStoreFromWorkplaces(const QString& code);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void updateChangeRunning();
  void openScanner();
  [[nodiscard]] static QCoro::Task<> runSwitch(QPointer<MyWorkplacesScreen> screen, QPointer<WorkplaceTile> tile,
                                               Workplace workplace);
  [[nodiscard]] static QCoro::Task<> runJoin(QPointer<MyWorkplacesScreen> screen, QString code);

  JoinScannerLauncher scanner_;
  RefreshableScroll* refresh_;
  ScreenHeader* header_;
  QWidget* stateArea_;
  std::unique_ptr<KeyedSlot> stateSlot_;
  WorkplaceList* list_;
  SecondaryButton* join_;
  QString shown_;
  bool changeRunning_ = false;
  QMetaObject::Connection changeWatch_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
