#pragma once
// The card of one dish line on the cooks' board, and how its age and places read.

#include "app/core/l10n/app_localizations.h"
#include "app/features/kitchen/kitchen_grouping.h"
#include "app/features/kitchen/portion_row.h"
#include "app/ui/motion/exit_collapse.h"
#include "platform/async/clock.h"
#include "platform/async/scheduler.h"

#include <QDateTime>
#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;

namespace corvel {

class KeyedList;
class PrimaryButton;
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
  // Shows the age chip for now; force: made again even when its text and tone stay.
  void updateAge(bool force);
  // The place tags, and the age chip after them.
  void showTags(const QStringList& tags);
  void rebuildRows();
  QWidget* makePortionRow(const KitchenPortion& portion);
  QString portionRowKey(const QString& itemId) const;

  Actions actions_;
  ExitHandles* portionExits_;
  KitchenDishLine line_;
  bool expanded_ = true;
  bool filled_ = false;  // setLine has shown a line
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
  StatusChip* quantity_;
  QWidget* chevron_;
  QWidget* tagsBox_;
  QStringList shownTags_;
  QPointer<StatusChip> ageChip_;  // the last of the tags box, kept through every change
  PrimaryButton* doneFirst_;
  QWidget* divider_;
  KeyedList* rows_;
  QHash<QString, QPointer<QWidget>> rowWidgets_;      // by portion, the rows built
  QHash<QString, QPointer<PortionRow>> portionRows_;  // the row inside each of rowWidgets_
  QHash<QString, int> rowStarts_;                     // by portion, how often its row started again (its key's end)
};

}  // namespace corvel
