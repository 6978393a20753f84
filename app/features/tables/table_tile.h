#pragma once
// One table on the board: in use, its number, "Serving", the guests and minutes, and the money
// of the session with whether it is paid; free, its number, "Free" and "Tap to open". It shrinks
// slightly while pressed; a tap calls back with its table.

#include "app/features/tables/table_status.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace corvel {

class PlainLabel;
class ShrinkToFitLabel;

// The tile's details line: the guests and the minutes open, each when known, joined by " · ".
QString tableTileDetails(const QWidget* view, const TableStatus& table, const platform::Clock& clock);

class TableTile final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int height = 132;
  static constexpr qreal paidShareMax = 0.45;

  TableTile(TableStatus table, std::function<void(const TableStatus&)> onTap, QWidget* parent);

  const TableStatus& table() const { return table_; }
  // Shows the table's new values (the same table, in use or free as before).
  void setTable(TableStatus table);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void updateTexts();

  TableStatus table_;
  std::function<void(const TableStatus&)> onTap_;
  PlainLabel* number_;
  PlainLabel* details_;
  ShrinkToFitLabel* money_ = nullptr;
  QLabel* paid_ = nullptr;
  PlainLabel* openHint_ = nullptr;
};

}  // namespace corvel
