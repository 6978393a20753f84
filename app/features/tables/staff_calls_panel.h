#pragma once
// The open staff calls on the tables board: one row per calling table, oldest call first, each
// with a "Handled" button that tells the service the table was answered. A row being handled
// stays until its exit animation has played, whatever events arrive meanwhile. No calls: the
// panel takes no space.

#include "app/features/tables/staff_call.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

namespace corvel {

class KeyedList;

// The row's text: "Table " + name ("—" when empty) + " is calling · " + reason + " · " + the local
// "HH:mm" of the call ("" without a time).
QString staffCallRowText(const QWidget* view, const StaffCall& call);

class StaffCallsPanel final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int desktopMaxWidth = 880;
  static constexpr int tabletMaxWidth = 720;

  explicit StaffCallsPanel(QWidget* parent);

  // Marks the call handled: its table is busy meanwhile, and the row plays its exit before the
  // table's calls go. A failure shows the row's error line.
  [[nodiscard]] QCoro::Task<> handleStaffCallTap(StaffCall call);
  // Plays the exit of the table's row when it is on screen; completes at once otherwise.
  [[nodiscard]] QCoro::Task<> playStaffCallExit(QString tableId);

  const QSet<QString>& busyTables() const { return busyTables_; }
  const QHash<QString, QString>& rowKeys() const { return rowKeys_; }
  const QHash<QString, StaffCall>& heldCalls() const { return heldCalls_; }
  const std::optional<QString>& errorTable() const { return errorTable_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  QString rowKeyFor(const QString& tableId);
  QWidget* makeRow(const StaffCall& call);
  void updateRow(QWidget* row, const StaffCall& call);

  QSet<QString> busyTables_;
  QHash<QString, QString> rowKeys_;
  QHash<QString, StaffCall> heldCalls_;
  std::optional<QString> errorTable_;
  QHash<QString, StaffCall> shownCalls_;  // the call each row shows, by table
  int nextRowKey_ = 0;

  KeyedList* rows_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
