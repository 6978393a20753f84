/*
 * Places items in rows and starts a new row when the next item would not fit. Measuring and
 * placing share the arrange pass: heightForWidth runs it without moving anything and setGeometry
 * runs it for real, so both break rows by the same rule. The layout owns its items until takeAt
 * hands one to the caller, and changes to items or gaps invalidate the cached layout.
 */
#include "app/ui/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace corvel {

FlowLayout::FlowLayout(QWidget* parent, int spacing, int runSpacing)
    : QLayout(parent), spacing_(spacing), runSpacing_(runSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

// takeAt returns null once the list is empty, which ends the loop. Deleting an item that wraps a
// widget leaves the widget itself alone.
FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::setSpacing(int spacing) {
  spacing_ = spacing;
  invalidate();
}

void FlowLayout::setRunSpacing(int spacing) {
  runSpacing_ = spacing;
  invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* item = items_.takeAt(index);
  invalidate();
  return item;
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
  QSize size;
  // Each item can have a row to itself, so the widest and the tallest minimum are enough.
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
  // One row of everything.
  int width = 0;
  int height = 0;
  int shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // The gap is added from the second shown item on: widths 50 and 30 with spacing 8 give 88.
    width += hint.width() + (shown++ > 0 ? spacing_ : 0);
    height = std::max(height, hint.height());
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int x = area.x();
  int y = area.y();
  int rowHeight = 0;
  bool rowEmpty = true;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    // An item wider than the area is narrowed to it, while its height stays unbounded. The 0
    // covers margins wider than the rectangle.
    const QSize hint = item->sizeHint().boundedTo(QSize(std::max(0, area.width()), QWIDGETSIZE_MAX));
    // QRect::right() is one less than the true edge, hence the + 1. In a width of 100 with spacing
    // 8, two 46 px items fit exactly, since 54 + 46 = 100. The rowEmpty test keeps a row's first
    // item from wrapping and leaving a blank row.
    if (!rowEmpty && x + hint.width() > area.right() + 1) {
      x = area.x();
      y += rowHeight + runSpacing_;
      rowHeight = 0;
      rowEmpty = true;
    }
    if (apply) item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + spacing_;
    rowHeight = std::max(rowHeight, hint.height());
    rowEmpty = false;
  }
  const QMargins margins = contentsMargins();
  // y already includes the top margin, so taking off rect.y() leaves the full height with both
  // margins.
  return y + rowHeight - rect.y() + margins.bottom();
}

}  // namespace corvel
