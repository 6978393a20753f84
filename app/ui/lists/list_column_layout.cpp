/*
 * Stacks items from top to bottom, each at its own height and the full inner width. Every change
 * to the items or the spacing ends in invalidate, which drops two caches: the sums that measure
 * collects for the size queries, and the last height worked out for a width. The queries fill them
 * again when next asked. setGeometry picks each item's height by the same rule as itemsHeight, so
 * the height reported for a width matches the room the items then take.
 */
#include "app/ui/lists/list_column_layout.h"

#include <QHash>
#include <QWidget>
#include <algorithm>

namespace corvel {

// takeAt returns null for index -1, which ends the loop once no items are left.
ListColumnLayout::~ListColumnLayout() {
  while (QLayoutItem* item = takeAt(count() - 1)) delete item;
}

void ListColumnLayout::setWidgets(const QList<QWidget*>& widgets) {
  const bool same = std::equal(items_.cbegin(), items_.cend(), widgets.cbegin(), widgets.cend(),
                               [](const QLayoutItem* item, const QWidget* widget) { return item->widget() == widget; });
  if (same) return;
  // Old items are looked up by widget, so each can be taken back at its new place.
  QHash<QWidget*, QLayoutItem*> held;
  for (QLayoutItem* item : std::as_const(items_)) {
    if (QWidget* widget = item->widget()) {
      held.insert(widget, item);
    } else {
      delete item;
    }
  }
  // Must be empty before the loop: addWidget ends in addItem, which appends, so kept and new items
  // land in the order of widgets.
  items_.clear();
  for (QWidget* widget : widgets) {
    if (QLayoutItem* item = held.take(widget)) {
      items_.append(item);
    } else {
      addWidget(widget);  // a new item, at the end
    }
  }
  // What is left belongs to widgets no longer listed; deleting a layout item does not delete its
  // widget.
  qDeleteAll(held);
  invalidate();
}

void ListColumnLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  invalidate();
}

QLayoutItem* ListColumnLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* ListColumnLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* item = items_.takeAt(index);
  invalidate();
  return item;
}

void ListColumnLayout::setSpacing(int spacing) {
  spacing = std::max(0, spacing);
  if (spacing == spacing_) return;
  spacing_ = spacing;
  invalidate();
}

void ListColumnLayout::invalidate() {
  measured_ = false;
  // -1 means no width is held, so heightForWidth works it out anew.
  hfwWidth_ = -1;
  QLayout::invalidate();
}

void ListColumnLayout::measure() const {
  if (measured_) return;
  measured_ = true;
  int hintWidth = 0;
  int hintHeight = 0;
  int minWidth = 0;
  int minHeight = 0;
  int shown = 0;
  expanding_ = {};
  heightForWidth_ = false;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    ++shown;
    const QSize hint = item->sizeHint();
    const QSize min = item->minimumSize();
    hintWidth = std::max(hintWidth, hint.width());
    hintHeight += hint.height();
    minWidth = std::max(minWidth, min.width());
    minHeight += min.height();
    expanding_ |= item->expandingDirections();
    heightForWidth_ = heightForWidth_ || item->hasHeightForWidth();
  }
  // Three shown items at spacing 4 add 8; with none shown, the clamp gives 0 rather than -4.
  const int gaps = std::max(0, shown - 1) * spacing_;
  const QMargins margins = contentsMargins();
  const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
  hint_ = QSize(hintWidth, hintHeight + gaps) + frame;
  minimum_ = QSize(minWidth, minHeight + gaps) + frame;
}

QSize ListColumnLayout::sizeHint() const {
  measure();
  return hint_;
}

QSize ListColumnLayout::minimumSize() const {
  measure();
  return minimum_;
}

QSize ListColumnLayout::maximumSize() const { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }

Qt::Orientations ListColumnLayout::expandingDirections() const {
  measure();
  return expanding_;
}

bool ListColumnLayout::hasHeightForWidth() const {
  measure();
  return heightForWidth_;
}

int ListColumnLayout::itemsHeight(int innerWidth) const {
  int height = 0;
  int shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    ++shown;
    height += item->hasHeightForWidth() ? item->heightForWidth(innerWidth) : item->sizeHint().height();
  }
  return height + std::max(0, shown - 1) * spacing_;
}

int ListColumnLayout::heightForWidth(int width) const {
  if (!hasHeightForWidth()) return -1;
  if (width != hfwWidth_) {
    const QMargins margins = contentsMargins();
    hfwWidth_ = width;
    // With margins of 10 all round, width 200 asks the items for their height at 180 and adds 20.
    hfwHeight_ = itemsHeight(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
  }
  return hfwHeight_;
}

void ListColumnLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect inner = rect.marginsRemoved(contentsMargins());
  int y = inner.top();
  for (QLayoutItem* item : std::as_const(items_)) {
    if (item->isEmpty()) continue;
    const int height = item->hasHeightForWidth() ? item->heightForWidth(inner.width()) : item->sizeHint().height();
    // An item whose place and size are unchanged is left alone: Qt would only find that out
    // after working out its geometry again.
    const QRect place(inner.left(), y, inner.width(), height);
    if (QWidget* widget = item->widget(); !widget || widget->geometry() != place) item->setGeometry(place);
    // Advances past items left alone too: from top 10, heights 20 and 30 with spacing 4 start at
    // 10 and 34.
    y += height + spacing_;
  }
}

}  // namespace corvel
