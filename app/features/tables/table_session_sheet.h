#pragma once
// The sheet of a table in use: the table, "Serving", the guests and the opening time, the
// session's orders, and the actions close, pay and order, each of which closes the sheet with its
// SessionSheetAction.

#include "app/features/tables/session_orders.h"
#include "app/features/tables/table_status.h"
#include "platform/reactive/consumer.h"

#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace corvel {

class KeyedList;
class ModalRoute;

// The options and the note of a line, each when not empty, joined by " · ".
QString sessionLineDetails(const SessionOrderLine& line);

// One ordered line: the quantity + "× " + the name, its details under it, the line total at the right.
class SessionOrderLineRow final : public QWidget {
  Q_OBJECT
 public:
  SessionOrderLineRow(const SessionOrderLine& line, QWidget* parent);
};

// What the session has ordered: the lines of the orders that are not cancelled, the discounts per
// label ("sheet-ban-dong-giam-" + label) and the subtotal; "Nothing ordered yet" without lines.
class SessionOrdersPanel final : public QWidget {
  Q_OBJECT
 public:
  SessionOrdersPanel(const SessionOrdersSummary& summary, QWidget* parent);
  void setSummary(const SessionOrdersSummary& summary);

 private:
  QWidget* empty_;
  QWidget* filled_;
  QScrollArea* linesScroll_;
  QVBoxLayout* lines_;
  QVBoxLayout* discounts_;
  QLabel* subtotal_;
};

class TableSessionSheet final : public QWidget {
  Q_OBJECT
 public:
  // Built by the sheet's route (its providers are found from the route).
  TableSessionSheet(ModalRoute* route, TableStatus table, QWidget* parent);

 private:
  void updateView();

  ModalRoute* route_;
  TableStatus table_;
  QStackedLayout* orders_;
  QWidget* loading_;
  QLabel* error_;
  SessionOrdersPanel* panel_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
