#pragma once
// The card grid of the menu pages: cards in wrapped rows, as many columns as
// gridColumnsForWidth gives for the width and the minimum tile width, 12 px apart both ways, each
// tile (width − (columns − 1) × 12) ÷ columns wide, or the whole width with one column.

#include "app/ui/form_factor.h"

#include <QWidget>

namespace corvel {

class KeyedList;

class MenuCardGrid final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int gap = 12;

  explicit MenuCardGrid(double minTileWidth = defaultMinTileWidth, QWidget* parent = nullptr);

  // The cards, one per key (KeyedList::setItems).
  KeyedList* list() const { return list_; }
  int columns() const;
  // The width of one tile at the grid's width.
  static int tileWidth(int width, int columns);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateColumns();

  double minTileWidth_;
  KeyedList* list_;
};

}  // namespace corvel
