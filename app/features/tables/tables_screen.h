#pragma once
// The floor of the current store at "/tables": the connection banner and the open staff calls,
// then, behind the clock-in gate, every table as a tile in a grid with filter chips. A free table
// opens a session; a table in use opens its sheet (pay, order, force-close).

#include "app/features/tables/session_orders.h"
#include "app/features/tables/session_sheet_action.h"
#include "app/features/tables/table_filter.h"
#include "app/features/tables/table_status.h"
#include "app/ui/form_factor.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <exception>
#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace corvel {

class EmptyStateView;
class KeptViewsStack;
class KeyedList;
class RefreshableScroll;
class StaleDataBanner;
class TableFilterChip;

// The columns of the grid at a width: gridColumnsForWidth of the width minus 32, plus 1, within
// 2..4.
int tableGridColumns(FormFactor formFactor, double width);

class TablesScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int gridGap = 12;
  static constexpr int sidePadding = 16;

  explicit TablesScreen(QWidget* parent);

  TableFilter filter() const { return filter_; }
  void setFilter(TableFilter filter);
  // The tap on a tile: a free table opens a session, a table in use shows its sheet.
  [[nodiscard]] QCoro::Task<> onTableTileTap(TableStatus table);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void showTables(const QList<TableStatus>& tables, bool stale);
  void updateColumns();
  [[nodiscard]] QCoro::Task<> refreshTables();
  [[nodiscard]] QCoro::Task<> openSessionFlow(TableStatus table);
  [[nodiscard]] QCoro::Task<> openSessionWithGuests(TableStatus table, int guests);
  void showOpenSessionOutcome(const QString& number, const std::optional<OpenSessionConflict>& conflict,
                              const std::exception_ptr& failure, bool sent);
  [[nodiscard]] QCoro::Task<> sessionSheetFlow(TableStatus table);
  void openSessionPage(SessionSheetAction action, const TableStatus& table);
  [[nodiscard]] QCoro::Task<> forceCloseFlow(TableStatus table, QString sessionId);
  [[nodiscard]] QCoro::Task<> confirmAndCloseSession(TableStatus table, QString sessionId);

  TableFilter filter_ = TableFilter::all;
  KeptViewsStack* area_;
  QWidget* board_;
  StaleDataBanner* stale_;
  EmptyStateView* empty_;
  QScrollArea* chipsScroll_;
  QList<TableFilterChip*> chips_;
  RefreshableScroll* pull_;
  KeyedList* grid_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
