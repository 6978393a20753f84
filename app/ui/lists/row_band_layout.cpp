#include "app/ui/lists/row_band_layout.h"

#include <QWidget>
#include <algorithm>

namespace corvel {
namespace {

bool explicitlyHidden(const QWidget* widget) {
  return widget->testAttribute(Qt::WA_WState_Hidden) && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// The widget's height at the width, as a layout gives it: its height for the width or its size
// hint, within its minimum and maximum. A hidden widget takes none.
int heightOfWidget(const QWidget* widget, int width) {
  if (explicitlyHidden(widget)) return 0;
  int height = 0;
  if (widget->hasHeightForWidth()) {
    height = widget->heightForWidth(width);
  } else {
    height = widget->sizeHint().expandedTo(widget->minimumSizeHint()).height();
  }
  height = std::clamp(height, widget->minimumHeight(), std::max(widget->minimumHeight(), widget->maximumHeight()));
  return std::max(0, height);
}

}  // namespace

void RowBandLayout::setColumns(int columns) {
  columns = std::max(1, columns);
  if (columns == columns_) return;
  columns_ = columns;
  topsChanged();
  invalidate();
}

void RowBandLayout::setSpacing(int horizontal, int vertical) {
  horizontalSpacing_ = std::max(0, horizontal);
  verticalSpacing_ = std::max(0, vertical);
  topsChanged();
  invalidate();
}

void RowBandLayout::setRows(const QStringList& keys, std::vector<QPointer<QWidget>> widgets) {
  keys_ = keys;
  widgets_ = std::move(widgets);
  widgets_.resize(static_cast<std::size_t>(keys_.size()));
  heights_.assign(widgets_.size(), -1);
  // The remembered heights of rows that are gone go too: a list of orders that come and go would
  // otherwise keep one for every order it ever showed.
  QHash<QString, int> remembered;
  remembered.reserve(keys_.size());
  for (qsizetype i = 0; i < keys_.size(); ++i) {
    const auto found = remembered_.constFind(keys_[i]);
    if (found == remembered_.constEnd()) continue;
    remembered.insert(keys_[i], *found);
    if (!widgets_[static_cast<std::size_t>(i)]) heights_[static_cast<std::size_t>(i)] = *found;
  }
  remembered_ = std::move(remembered);
  built_.clear();
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    if (widgets_[i]) built_.push_back(static_cast<int>(i));
  }
  topsChanged();
  for (const int index : built_) measure(index);
  invalidate();
}

void RowBandLayout::setWidgetAt(int index, QWidget* widget) {
  if (index < 0 || index >= rowCount()) return;
  widgets_[static_cast<std::size_t>(index)] = widget;
  const auto place = std::lower_bound(built_.begin(), built_.end(), index);
  const bool listed = place != built_.end() && *place == index;
  if (widget && !listed) built_.insert(place, index);
  if (!widget && listed) built_.erase(place);
  if (widget) measure(index);
  topsChangedFrom(index);
  hfwWidth_ = -1;
}

QWidget* RowBandLayout::widgetAt(int index) const {
  return index >= 0 && index < rowCount() ? widgets_[static_cast<std::size_t>(index)].data() : nullptr;
}

void RowBandLayout::measure(int index) {
  const QWidget* widget = widgetAt(index);
  if (!widget) return;
  const int width = columnWidth(innerWidth());
  if (width != measuredWidth_) {
    // Another width: the heights measured at the last one stand in until each row is measured.
    measuredWidth_ = width;
    topsChanged();
  }
  const int height = heightOfWidget(widget, width);
  int& held = heights_[static_cast<std::size_t>(index)];
  if (held != height) topsChangedFrom(index);
  held = height;
  remembered_.insert(keys_.at(index), height);
  if (usualHeight_ < 0 && height > 0) {
    usualHeight_ = height;
    usualWidth_ = width;
    topsChanged();
  }
  hfwWidth_ = -1;
}

void RowBandLayout::topsChangedFrom(int index) {
  if (index >= 0) linesDone_ = std::min(linesDone_, index / columns_);
}

void RowBandLayout::topsChanged() { linesDone_ = 0; }

int RowBandLayout::innerWidth() const {
  const QMargins margins = contentsMargins();
  QRect rect = geometry();
  if (rect.width() <= 0 && parentWidget()) rect = parentWidget()->contentsRect();
  return std::max(0, rect.width() - margins.left() - margins.right());
}

QRect RowBandLayout::rowsRect() const {
  QRect rect = geometry();
  if (rect.width() <= 0 && parentWidget()) rect = parentWidget()->contentsRect();
  return rect;
}

int RowBandLayout::columnWidth(int innerWidth) const {
  if (columns_ == 1) return innerWidth;
  return std::max(0, (innerWidth - (columns_ - 1) * horizontalSpacing_) / columns_);
}

std::pair<int, int> RowBandLayout::columnPlace(int innerWidth, int column) const {
  // Columns that no row reaches take their share and no gap.
  const int reached = std::clamp(rowCount(), 1, columns_);
  const qint64 room = std::max(0, innerWidth - (reached - 1) * horizontalSpacing_);
  const qint64 share = room * 256 / columns_;  // in 1/256 of a pixel
  qint64 carried = 0;
  int left = 0;
  for (int c = 0;; ++c) {
    carried += share;
    const int width = static_cast<int>(carried % 256 < 128 ? carried / 256 : carried / 256 + 1);
    carried -= qint64(width) * 256;
    if (c >= column) return {left, width};
    left += width + horizontalSpacing_;
  }
}

int RowBandLayout::heightAt(int index, int columnWidth) const {
  const auto at = static_cast<std::size_t>(index);
  if (const QWidget* widget = widgets_[at]; widget && columnWidth != measuredWidth_) {
    return heightOfWidget(widget, columnWidth);
  }
  const int height = heights_[at];
  return height >= 0 ? height : std::max(0, usualHeight_);
}

void RowBandLayout::computeTops(int line) const {
  const int width = columnWidth(innerWidth());
  const int rows = rowCount();
  const int lines = lineCount();
  if (width != topsWidth_ || tops_.size() != static_cast<std::size_t>(lines) + 1) {
    topsWidth_ = width;
    linesDone_ = 0;
    tops_.assign(static_cast<std::size_t>(lines) + 1, 0);
    lines_.assign(static_cast<std::size_t>(lines), 0);
  }
  const int last = std::min(line, lines - 1);
  int y = tops_[static_cast<std::size_t>(linesDone_)];
  for (; linesDone_ <= last; ++linesDone_) {
    const int at = linesDone_;
    int height = 0;
    const int end = std::min(rows, (at + 1) * columns_);
    for (int index = at * columns_; index < end; ++index) height = std::max(height, heightAt(index, width));
    lines_[static_cast<std::size_t>(at)] = height;
    if (height > 0) y += height + verticalSpacing_;
    tops_[static_cast<std::size_t>(at) + 1] = y;
  }
}

int RowBandLayout::totalHeight(int innerWidth) const {
  if (innerWidth == this->innerWidth()) {
    computeAllTops();
    const int end = tops_.back();
    return std::max(0, end > 0 ? end - verticalSpacing_ : 0);
  }
  if (innerWidth == hfwWidth_) return hfwHeight_;
  const int width = columnWidth(innerWidth);
  int y = 0;
  for (int line = 0; line * columns_ < rowCount(); ++line) {
    int height = 0;
    const int end = std::min(rowCount(), (line + 1) * columns_);
    for (int index = line * columns_; index < end; ++index) height = std::max(height, heightAt(index, width));
    if (height > 0) y += height + verticalSpacing_;
  }
  hfwWidth_ = innerWidth;
  hfwHeight_ = y > 0 ? y - verticalSpacing_ : 0;
  return hfwHeight_;
}

int RowBandLayout::firstReaching(int y) const {
  // Most often a line already worked out reaches y: the lines below it are left for later.
  computeTops(0);
  const auto reaches = [this, y](int line) {
    return tops_[static_cast<std::size_t>(line)] + lines_[static_cast<std::size_t>(line)] >= y;
  };
  if (linesDone_ == 0 || !reaches(linesDone_ - 1)) computeAllTops();
  const std::ptrdiff_t lines = linesDone_;
  std::ptrdiff_t low = 0;
  std::ptrdiff_t high = lines;
  while (low < high) {
    const std::ptrdiff_t mid = (low + high) / 2;
    if (reaches(static_cast<int>(mid))) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low >= lines ? rowCount() : static_cast<int>(low) * columns_;
}

int RowBandLayout::topOf(int index) const {
  computeTops(index / columns_);
  return tops_[static_cast<std::size_t>(index / columns_)];
}

int RowBandLayout::lineHeightOf(int index) const {
  computeTops(index / columns_);
  return lines_[static_cast<std::size_t>(index / columns_)];
}

int RowBandLayout::lineEnd(int index) const { return std::min(rowCount(), lineStart(index) + columns_); }

void RowBandLayout::widths(int* hint, int* minimum) const {
  int widest = 0;
  int widestMinimum = 0;
  for (const int index : built_) {
    const QWidget* widget = widgets_[static_cast<std::size_t>(index)];
    if (!widget || explicitlyHidden(widget)) continue;
    widest = std::max(widest, widget->sizeHint().expandedTo(widget->minimumSizeHint()).width());
    widestMinimum = std::max(widestMinimum, widget->minimumSizeHint().expandedTo(widget->minimumSize()).width());
  }
  const int gaps = (columns_ - 1) * horizontalSpacing_;
  const QMargins margins = contentsMargins();
  *hint = columns_ * widest + gaps + margins.left() + margins.right();
  *minimum = columns_ * widestMinimum + gaps + margins.left() + margins.right();
}

QSize RowBandLayout::sizeHint() const {
  int hint = 0;
  int minimum = 0;
  widths(&hint, &minimum);
  const QMargins margins = contentsMargins();
  return {hint, totalHeight(innerWidth()) + margins.top() + margins.bottom()};
}

QSize RowBandLayout::minimumSize() const {
  int hint = 0;
  int minimum = 0;
  widths(&hint, &minimum);
  const QMargins margins = contentsMargins();
  return {minimum, totalHeight(innerWidth()) + margins.top() + margins.bottom()};
}

int RowBandLayout::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  return totalHeight(std::max(0, width - margins.left() - margins.right())) + margins.top() + margins.bottom();
}

void RowBandLayout::addItem(QLayoutItem* item) {
  // The list hands in its rows' widgets itself; an item added from outside has no place here.
  delete item;
}

void RowBandLayout::invalidate() {
  // The tops stay: they change only with the heights measured, which mark the lines they move.
  // Rows with a widget not yet measured at this width are measured as the tops are worked out,
  // so then they go.
  if (topsWidth_ != measuredWidth_) topsChanged();
  hfwWidth_ = -1;
  QLayout::invalidate();
}

void RowBandLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  hfwWidth_ = -1;
  // A layout pass comes when a row changed its size: each row with a widget is measured anew.
  int measured = 0;
  int heights = 0;
  for (const int index : built_) {
    measure(index);
    const int height = heights_[static_cast<std::size_t>(index)];
    if (height > 0) {
      ++measured;
      heights += height;
    }
  }
  // At a new width (the first layout, often), the rows without a widget take the usual height
  // of those measured at it. Not at every pass: their places would move with each row built.
  if (measured > 0 && usualWidth_ != measuredWidth_) {
    usualHeight_ = heights / measured;
    usualWidth_ = measuredWidth_;
    topsChanged();
  }
  computeAllTops();
  const QRect inner = rect.marginsRemoved(contentsMargins());
  for (const int index : built_) {
    const auto i = static_cast<std::size_t>(index);
    QWidget* widget = widgets_[i];
    if (!widget || explicitlyHidden(widget)) continue;
    const int line = index / columns_;
    const auto [left, cellWidth] = columnPlace(inner.width(), index % columns_);
    const int cellHeight = columns_ == 1 ? heights_[i] : lines_[static_cast<std::size_t>(line)];
    // Within its maximum size, at the cell's top left, as a layout item without an alignment.
    const QRect place(inner.left() + left, inner.top() + tops_[static_cast<std::size_t>(line)],
                      std::min(cellWidth, widget->maximumWidth()), std::min(cellHeight, widget->maximumHeight()));
    // A row whose place is unchanged is left alone.
    if (widget->geometry() != place) widget->setGeometry(place);
  }
}

}  // namespace corvel
