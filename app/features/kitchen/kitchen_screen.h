#pragma once
// The cooks' board: what is left to cook as dish cards, one portion marked ready at a time, a
// warning once a dish has waited ten minutes, and a preview of what the orders nobody has accepted
// yet will bring. It reads the live orders and writes only through markItemReady.

#include "app/core/l10n/app_localizations.h"
#include "app/features/kitchen/kitchen_grouping.h"
#include "app/ui/async_phase.h"
#include "app/ui/form_factor.h"
#include "app/ui/motion/exit_collapse.h"
#include "platform/async/clock.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace corvel {

class KeptViewsStack;
class KeyedList;
class PrimaryButton;
class RefreshButton;
class SecondaryButton;
class StaleDataBanner;
class StatusBadge;
class StatusChip;

// The card's repaint bucket for an age: 0 for a negative age, the whole seconds in the first minute
// (0 to 59), then the whole minutes + 60 (61, 62, …).
int ticketAgeBucket(const QDateTime& oldest, const QDateTime& now);
// Ten minutes or more (10:00 included).
bool isWaitingTooLong(const QDateTime& oldest, const QDateTime& now);
// The distinct place tags of a line's portions in portion order: the table number ("No table"
// without one), or "Remote customer".
QStringList placeTagsOf(const KitchenDishLine& line, const AppLocalizations& texts);

using ExitHandles = QHash<QString, QPointer<ExitCollapse>>;

// One portion of a dish line: where it goes, its order and age, its status and "Done".
class PortionRow final : public QFrame {
  Q_OBJECT
 public:
  PortionRow(const KitchenPortion& portion, bool busy, std::function<void()> onDone, QWidget* parent = nullptr);
  void setPortion(const KitchenPortion& portion, bool busy);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void fill();

  KitchenPortion portion_;
  bool busy_;
  std::function<void()> onDone_;
  QVBoxLayout* layout_;
  StatusBadge* status_ = nullptr;
  PrimaryButton* done_ = nullptr;
};

// One dish line: its header (a toggle), places and age, "Done 1", and its portions when expanded.
class KitchenTicketCard final : public QFrame {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> toggle;
    std::function<void()> doneFirst;
    std::function<void(const KitchenPortion&)> done;
  };

  KitchenTicketCard(Actions actions, ExitHandles* portionExits, QWidget* parent = nullptr);
  void setActions(Actions actions) { actions_ = std::move(actions); }
  void setLine(const KitchenDishLine& line, bool expanded, const QSet<QString>& busyItemIds);
  // Whether the card shows this line already, as open or closed and with the same portions busy:
  // then setLine would change nothing, and the board leaves the card alone.
  bool showsLine(const KitchenDishLine& line, bool expanded, const QSet<QString>& busyItemIds) const;

  bool waitingTooLong() const { return waitingTooLong_; }
  int ageBucket() const { return ageBucket_; }
  // The row of one portion of the line, or null while the card shows none for it.
  PortionRow* portionRow(const QString& itemId) const { return portionRows_.value(itemId); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void tick();
  // Wakes the card when its age text next changes (each second in the first minute, each minute after).
  void scheduleTick();
  void updateAge(bool force);
  void rebuildRows();
  QWidget* makePortionRow(const KitchenPortion& portion);
  QString portionRowKey(const QString& itemId) const;

  Actions actions_;
  ExitHandles* portionExits_;
  KitchenDishLine line_;
  bool expanded_ = true;
  QSet<QString> busyShown_;  // the busy portions of line_, as last shown
  bool waitingTooLong_ = false;
  int ageBucket_ = -1;
  const platform::Clock* clock_ = nullptr;
  platform::Scheduler* scheduler_ = nullptr;
  platform::TimerHandle ticker_;
  QWidget* header_;
  QLabel* name_;
  QLabel* options_;
  QLabel* note_;
  QWidget* quantityBox_;
  QWidget* chevron_;
  QWidget* tagsBox_;
  QWidget* ageBox_;
  PrimaryButton* doneFirst_;
  QWidget* divider_;
  KeyedList* rows_;
  QHash<QString, QPointer<QWidget>> rowWidgets_;      // by portion, the rows built
  QHash<QString, QPointer<PortionRow>> portionRows_;  // the row inside each of rowWidgets_
  QHash<QString, int> rowStarts_;  // by portion, how often its row started again (its key's end)
};

// A dish the waiting orders will bring: its name, places and total, without actions.
class PendingDishPreview final : public QFrame {
  Q_OBJECT
 public:
  explicit PendingDishPreview(QWidget* parent = nullptr);
  void setLine(const KitchenDishLine& line);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* name_;
  QLabel* tags_;
  QHBoxLayout* row_;
  QWidget* chip_ = nullptr;
  std::optional<KitchenDishLine> line_;  // the line drawn, in localeName_
  QString localeName_;
};

class KitchenScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int cardGap = 12;

  explicit KitchenScreen(QWidget* parent);

  const QSet<QString>& collapsedLineKeys() const { return collapsedLineKeys_; }
  const QSet<QString>& busyItemIds() const { return busyItemIds_; }
  const QHash<QString, QString>& localItemStatuses() const { return localItemStatuses_; }
  const ExitHandles& lineExitKeys() const { return lineExitKeys_; }
  const ExitHandles& portionExitKeys() const { return portionExitKeys_; }

  // The one write of the screen: marks one portion ready, pinned at its status until its exit
  // (the row's, or the card's for a line of one portion) has played.
  [[nodiscard]] QCoro::Task<> markPortionReady(KitchenDishLine line, KitchenPortion portion);
  // The status of the first live order item with that id; none while the live orders have no value.
  std::optional<QString> liveItemStatus(const QString& itemId);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void updateActions(qint64 itemsToMake);
  void toggleLine(const QString& key);
  // Gives the card its line, its state and the actions for them, unless it shows them already.
  void fillCard(QWidget* exit, const KitchenDishLine& line);

  // Everything an update draws from. An update whose inputs equal the last one's (a payment, a
  // note: a change of the live orders the board does not show) stops before any widget work.
  struct BoardInputs {
    AsyncPhase phase = AsyncPhase::loading;
    bool stale = false;
    std::exception_ptr error;
    KitchenBoard board;
    QList<KitchenDishLine> pendingLines;
    int columns = 0;
    FormFactor form = FormFactor::mobile;
    QString localeName;
    QSet<QString> busyItemIds;
    QSet<QString> collapsedLineKeys;

    friend bool operator==(const BoardInputs&, const BoardInputs&) = default;
  };
  std::optional<BoardInputs> shownInputs_;
  KitchenBoardBuilder boardBuilder_;
  KitchenBoardBuilder previewBuilder_;

  QSet<QString> collapsedLineKeys_;
  QSet<QString> busyItemIds_;
  ExitHandles lineExitKeys_;
  ExitHandles portionExitKeys_;
  QHash<QString, QString> localItemStatuses_;

  QWidget* actions_ = nullptr;
  QHBoxLayout* actionRow_ = nullptr;
  StatusChip* itemsChip_ = nullptr;
  QString itemsChipKey_;
  SecondaryButton* feedback_ = nullptr;
  RefreshButton* refresh_ = nullptr;
  KeptViewsStack* states_ = nullptr;
  QWidget* boardBox_ = nullptr;
  StaleDataBanner* stale_ = nullptr;
  QWidget* waitingBanner_ = nullptr;
  QLabel* waitingText_ = nullptr;
  QWidget* lanes_ = nullptr;
  KeyedList* cards_ = nullptr;
  QWidget* pendingHeader_ = nullptr;
  KeyedList* pending_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* emptyIcon_ = nullptr;
  QLabel* emptyTitle_ = nullptr;
  QLabel* emptyBody_ = nullptr;
  QWidget* emptyPendingHeader_ = nullptr;
  KeyedList* emptyPending_ = nullptr;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
