#pragma once
// The cooks' board: what is left to cook as dish cards, one portion marked ready at a time, a
// warning once a dish has waited ten minutes, and a preview of what the orders nobody has accepted
// yet will bring. It reads the live orders and writes only through markItemReady.

#include "app/features/kitchen/kitchen_grouping.h"
#include "app/features/kitchen/kitchen_ticket_card.h"
#include "app/ui/async_phase.h"
#include "app/ui/form_factor.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <exception>
#include <optional>

class QLabel;
class QHBoxLayout;

namespace corvel {

class KeptViewsStack;
class KeyedList;
class RefreshButton;
class SecondaryButton;
class StaleDataBanner;
class StatusBadge;
class StatusChip;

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
  // Lays out the cards filled since the last time, and the board around them, before anything
  // paints: a new or changed card takes its size in one pass.
  void settleChangedCards();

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
  QList<QPointer<QWidget>> changedCards_;  // filled since the board was last laid out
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
