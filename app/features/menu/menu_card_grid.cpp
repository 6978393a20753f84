/*
 * Wraps a KeyedList and sets its column count from the grid's own width, once at construction and
 * again on each resize.
 */
#include "app/features/menu/menu_card_grid.h"

#include "app/ui/column.h"
#include "app/ui/lists/keyed_list.h"

#include <QVBoxLayout>
#include <algorithm>

namespace corvel {

MenuCardGrid::MenuCardGrid(double minTileWidth, QWidget* parent)
    : QWidget(parent), minTileWidth_(minTileWidth), list_(new KeyedList(this)) {
  list_->setObjectName(QStringLiteral("menu-card-grid-list"));
  list_->buildOnlyInView();
  list_->setSpacing(gap, gap);
  makeColumn(this)->addWidget(list_);
  updateColumns();
}

int MenuCardGrid::columns() const { return list_->columns(); }

int MenuCardGrid::tileWidth(int width, int columns) {
  if (columns <= 1) return width;
  // Integer division drops the remainder: width 400 with 3 columns gives (400 - 24) / 3 = 125.
  // Width 10 with 2 columns would give -1, so it is held at 0.
  return std::max(0, (width - (columns - 1) * gap) / columns);
}

void MenuCardGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateColumns();
}

void MenuCardGrid::updateColumns() {
  const int columns = std::max(1, gridColumnsForWidth(this, width(), minTileWidth_));
  // Many resizes leave the count unchanged, so the list is touched only when it differs.
  if (columns != list_->columns()) list_->setColumns(columns);
}

}  // namespace corvel
