#include "app/ui/lists/keyed_list.h"

#include "app/core/log/debug_log.h"
#include "app/ui/column.h"
#include "app/ui/lists/list_column_layout.h"
#include "app/ui/lists/row_band_layout.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGridLayout>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <vector>

namespace corvel {
namespace {

bool isExplicitlyHidden(const QWidget* widget) {
  return widget->testAttribute(Qt::WA_WState_Hidden) && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

}  // namespace

KeyedList::KeyedList(QWidget* parent) : QWidget(parent), column_(new ListColumnLayout), grid_(new QGridLayout) {
  // It paints nothing of its own: grown or shrunk, it paints only what comes into view, and its
  // rows repaint as they change or move, never the rows above a change.
  setAttribute(Qt::WA_StaticContents);
  auto* outer = makeColumn(this);
  column_->setContentsMargins(0, 0, 0, 0);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(0);
  outer->addLayout(column_);
  outer->addLayout(grid_);
  // Space left over goes below the items, never between them.
  outer->addStretch(1);
}

KeyedList::~KeyedList() {
  updatingBand_ = true;  // nothing is built while the rows go
  for (const QPointer<QWidget>& watched : std::as_const(watched_)) {
    if (watched) watched->removeEventFilter(this);
  }
}

void KeyedList::buildOnlyInView() {
  if (band_ || !order_.isEmpty()) return;
  delete layout();  // the column and the grid go with it
  column_ = nullptr;
  grid_ = nullptr;
  band_ = new RowBandLayout;
  band_->setContentsMargins(0, 0, 0, 0);
  band_->setColumns(columns_);
  band_->setSpacing(horizontalSpacing_, verticalSpacing_);
  setLayout(band_);
}

void KeyedList::setColumns(int columns) {
  columns = qMax(1, columns);
  if (columns == columns_) return;
  columns_ = columns;
  if (band_) {
    band_->setColumns(columns);
    postBandCheck();
    return;
  }
  relayout();
}

void KeyedList::setSpacing(int horizontal, int vertical) {
  horizontalSpacing_ = horizontal;
  verticalSpacing_ = vertical;
  if (band_) {
    band_->setSpacing(horizontal, vertical);
    postBandCheck();
    return;
  }
  grid_->setHorizontalSpacing(horizontal);
  grid_->setVerticalSpacing(vertical);
  column_->setSpacing(vertical);
}

QLayout* KeyedList::itemsLayout() const {
  return columns_ > 1 ? static_cast<QLayout*>(grid_) : column_;
}

QWidget* KeyedList::childFor(const QString& key) const {
  const auto found = children_.constFind(key);
  return found == children_.constEnd() ? nullptr : found->data();
}

void KeyedList::setItems(const QStringList& keys, const Make& make, const Update& update) {
  if (band_) {
    setBandItems(keys, make, update);
    return;
  }
  QStringList order;
  QSet<QString> seen;
  std::vector<std::pair<int, QString>> kept;  // index, key
  QHash<QString, QWidget*> made;
  try {
    for (int index = 0; index < keys.size(); ++index) {
      const QString& key = keys[index];
      if (seen.contains(key)) {
        debugLog("[ui] ", QStringLiteral("khoá lặp trong danh sách, bỏ qua: ") + key);
        continue;
      }
      seen.insert(key);
      if (childFor(key)) {
        order.append(key);
        kept.emplace_back(index, key);
        continue;
      }
      QWidget* child = make ? make(index) : nullptr;
      if (!child) continue;
      made.insert(key, child);
      order.append(key);
    }
  } catch (...) {
    qDeleteAll(made);
    throw;
  }

  // Drop the children whose keys are gone. Later, not now: one of them may be the sender of
  // the signal that brought this new value.
  for (auto it = children_.begin(); it != children_.end();) {
    if (!seen.contains(it.key()) || !it.value()) {
      if (QWidget* gone = it.value()) {
        itemsLayout()->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
      }
      it = children_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = made.constBegin(); it != made.constEnd(); ++it) children_.insert(it.key(), it.value());
  // The same children in the same order keep their layout items, and with them the sizes the
  // layout has measured: laying them out anew would measure every child again.
  const bool sameLayout = made.isEmpty() && order == order_;
  order_ = order;
  if (!sameLayout) relayout();
  for (QWidget* child : std::as_const(made)) {
    const bool explicitlyHidden =
        child->testAttribute(Qt::WA_WState_Hidden) && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (!explicitlyHidden) child->show();
  }

  if (update) {
    for (const auto& [index, key] : kept) {
      if (QWidget* child = childFor(key)) update(child, index);
    }
  }
}

void KeyedList::moveItem(int from, int to) {
  const qsizetype rows = order_.size();
  if (from == to || from < 0 || to < 0 || from >= rows || to >= rows) return;
  order_.move(from, to);
  if (!band_) {
    relayout();
    return;
  }
  sourceIndex_.move(from, to);
  std::vector<QPointer<QWidget>> widgets(static_cast<std::size_t>(rows));
  for (int place = std::min(from, to); place <= std::max(from, to); ++place) places_.insert(order_[place], place);
  for (auto it = children_.constBegin(); it != children_.constEnd(); ++it) {
    widgets[static_cast<std::size_t>(places_.value(it.key()))] = it.value();
  }
  band_->setRows(order_, std::move(widgets));
  updateBandFromEvent();
  orderTabChain();
}

void KeyedList::relayout() {
  QList<QWidget*> children;
  for (const QString& key : std::as_const(order_)) {
    if (QWidget* child = childFor(key)) children.append(child);
  }
  for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnStretch(c, 0);
  if (columns_ == 1) {
    // Back from a grid, its items go and the column makes its own.
    while (QLayoutItem* item = grid_->takeAt(grid_->count() - 1)) delete item;
    column_->setWidgets(children);
    return;
  }
  column_->setWidgets({});
  // The widgets stay, and so do their layout items: each keeps the sizes measured for its child,
  // so that a moved child is not measured again.
  QHash<QWidget*, QLayoutItem*> items;
  // From the end: taking the first item moves every item after it.
  while (QLayoutItem* item = grid_->takeAt(grid_->count() - 1)) {
    if (QWidget* widget = item->widget()) {
      items.insert(widget, item);
    } else {
      delete item;
    }
  }
  for (int c = 0; c < columns_; ++c) grid_->setColumnStretch(c, 1);
  for (int index = 0; index < children.size(); ++index) {
    QWidget* child = children[index];
    if (QLayoutItem* item = items.take(child)) {
      grid_->addItem(item, index / columns_, index % columns_);
    } else {
      grid_->addWidget(child, index / columns_, index % columns_);
    }
  }
  qDeleteAll(items);
}

// ---- Only what is in view ----

void KeyedList::setBandItems(const QStringList& keys, const Make& make, const Update& update) {
  // The same keys (the usual case: an event changes a row, not the rows): the rows stay where
  // they are, and those built are refreshed.
  if (keys == order_ && sourceIndex_.size() == order_.size()) {
    make_ = make;
    update_ = update;
    if (update_) {
      for (auto it = children_.constBegin(); it != children_.constEnd(); ++it) {
        if (it.value()) update_(it.value(), sourceIndex_[places_.value(it.key())]);
      }
    }
    return;
  }
  QStringList order;
  QList<int> sourceIndex;
  QHash<QString, int> places;
  order.reserve(keys.size());
  sourceIndex.reserve(keys.size());
  places.reserve(keys.size());
  for (int index = 0; index < keys.size(); ++index) {
    const QString& key = keys[index];
    if (places.contains(key)) {
      debugLog("[ui] ", QStringLiteral("khoá lặp trong danh sách, bỏ qua: ") + key);
      continue;
    }
    places.insert(key, static_cast<int>(order.size()));
    order.append(key);
    sourceIndex.append(index);
  }

  // What was there, should make throw.
  const QStringList lastOrder = order_;
  const QList<int> lastSourceIndex = sourceIndex_;
  const QHash<QString, int> lastPlaces = places_;
  const QHash<QString, QPointer<QWidget>> lastChildren = children_;
  const Make lastMake = make_;
  const Update lastUpdate = update_;

  std::vector<QPointer<QWidget>> widgets(static_cast<std::size_t>(order.size()));
  QStringList kept;
  QList<QWidget*> gone;
  for (auto it = children_.begin(); it != children_.end();) {
    const auto place = places.constFind(it.key());
    if (place == places.constEnd() || !it.value()) {
      if (it.value()) gone.append(it.value());
      it = children_.erase(it);
      continue;
    }
    widgets[static_cast<std::size_t>(*place)] = it.value();
    kept.append(it.key());
    ++it;
  }
  order_ = order;
  sourceIndex_ = sourceIndex;
  places_ = places;
  make_ = make;
  update_ = update;
  band_->setRows(order_, std::move(widgets));
  try {
    updateBand();
  } catch (...) {
    order_ = lastOrder;
    sourceIndex_ = lastSourceIndex;
    places_ = lastPlaces;
    children_ = lastChildren;
    make_ = lastMake;
    update_ = lastUpdate;
    std::vector<QPointer<QWidget>> restored(static_cast<std::size_t>(order_.size()));
    for (auto it = children_.constBegin(); it != children_.constEnd(); ++it) {
      restored[static_cast<std::size_t>(places_.value(it.key()))] = it.value();
    }
    band_->setRows(order_, std::move(restored));
    throw;
  }

  // Dropped later, not now: one of them may be the sender of the signal that brought this value.
  for (QWidget* child : std::as_const(gone)) {
    child->hide();
    child->deleteLater();
  }
  for (auto it = spare_.begin(); it != spare_.end();) {
    if (places_.contains(it.key())) {
      ++it;
      continue;
    }
    if (it.value()) it.value()->deleteLater();
    spareOrder_.removeOne(it.key());
    spareHidden_.remove(it.key());
    it = spare_.erase(it);
  }
  if (update_) {
    for (const QString& key : std::as_const(kept)) {
      if (QWidget* child = childFor(key)) update_(child, sourceIndex_[places_.value(key)]);
    }
  }
}

QRect KeyedList::shownPart() const {
  const QScreen* shownOn = screen();
  const int screenHeight = shownOn ? shownOn->availableGeometry().height() : 800;
  QWidget* view = viewport_ ? viewport_.data() : window();
  if (!isVisible() || !view || (view != this && !view->isAncestorOf(this))) {
    // Not on screen yet: the top of the list, a screen of it.
    return {0, 0, width(), screenHeight};
  }
  const QPoint origin = view == this ? QPoint(0, 0) : mapFrom(view, QPoint(0, 0));
  return {origin, QSize(view->width(), view->height() > 0 ? view->height() : screenHeight)};
}

void KeyedList::watchAncestors() {
  for (const QPointer<QWidget>& watched : std::as_const(watched_)) {
    if (watched) watched->removeEventFilter(this);
  }
  watched_.clear();
  viewport_ = nullptr;
  // Up to the scroll area's viewport: its resizes and the moves of everything between it and the
  // list (the scrolled page, the rows of an outer list) change what of the list shows.
  for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
    ancestor->installEventFilter(this);
    watched_.append(ancestor);
    auto* area = qobject_cast<QAbstractScrollArea*>(ancestor->parentWidget());
    if (area && area->viewport() == ancestor) {
      viewport_ = ancestor;
      return;
    }
  }
}

bool KeyedList::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (band_ && (type == QEvent::Move || type == QEvent::Resize) && isVisible()) {
    for (const QPointer<QWidget>& ancestor : std::as_const(watched_)) {
      if (ancestor.data() != watched) continue;
      updateBandFromEvent();
      break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool KeyedList::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (!band_) return handled;
  switch (event->type()) {
    case QEvent::ParentChange:
      watchAncestors();
      break;
    case QEvent::Show:
      watchAncestors();
      postBandCheck();
      [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
      // A layout pass may have changed the rows' heights, and with them which rows show.
      updateBandFromEvent();
      break;
    default: break;
  }
  return handled;
}

void KeyedList::updateBandFromEvent() {
  // An exception must not leave an event handler: a row that cannot be built stays out.
  try {
    updateBand();
  } catch (const std::exception& error) {
    debugLog("[ui] ", QStringLiteral("không dựng được dòng: ") + QString::fromUtf8(error.what()));
  } catch (...) {
    debugLog("[ui] ", QStringLiteral("không dựng được dòng"));
  }
}

void KeyedList::postBandCheck() {
  if (!band_ || bandCheckPosted_) return;
  bandCheckPosted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        bandCheckPosted_ = false;
        updateBandFromEvent();
      },
      Qt::QueuedConnection);
}

QWidget* KeyedList::buildRow(int index) {
  const QString& key = order_[index];
  QWidget* child = nullptr;
  bool hidden = false;
  if (const auto spare = spare_.find(key); spare != spare_.end()) {
    child = spare->data();
    spare_.erase(spare);
    spareOrder_.removeOne(key);
    hidden = spareHidden_.remove(key);
    // Back as it was, with the value it has now.
    if (child && !hidden) child->show();
    if (child && update_) update_(child, sourceIndex_[index]);
  }
  if (!child) {
    child = make_ ? make_(sourceIndex_[index]) : nullptr;
    if (!child) return nullptr;
    if (child->parentWidget() != this) child->setParent(this);
  }
  child->ensurePolished();
  children_.insert(key, child);
  band_->setWidgetAt(index, child);
  return child;
}

void KeyedList::releaseRow(const QString& key, QWidget* child) {
  children_.remove(key);
  band_->setWidgetAt(places_.value(key, -1), nullptr);
  if (!child) return;
  if (isExplicitlyHidden(child)) {
    spareHidden_.insert(key);
  } else {
    child->hide();
  }
  spare_.insert(key, child);
  spareOrder_.append(key);
  const qsizetype limit = std::max<qsizetype>(sparesKept_, children_.size());
  while (spareOrder_.size() > limit) {
    const QString oldest = spareOrder_.takeFirst();
    spareHidden_.remove(oldest);
    if (QWidget* evicted = spare_.take(oldest)) evicted->deleteLater();
  }
}

void KeyedList::updateBand() {
  if (!band_ || updatingBand_) return;
  const QScopedValueRollback<bool> busy(updatingBand_, true);
  const int rows = band_->rowCount();
  const QRect shown = shownPart();
  const int top = shown.top() - shown.height();
  const int bottom = shown.bottom() + shown.height();

  // The row that holds the focus stays, wherever it is.
  QString focused;
  if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
    QWidget* row = focus;
    while (row->parentWidget() != this) row = row->parentWidget();
    for (auto it = children_.constBegin(); it != children_.constEnd(); ++it) {
      if (it.value() == row) focused = it.key();
    }
  }

  // Built from the first row that reaches the band down to the first one past it, each measured
  // as it comes, so that the rows below find their places.
  std::vector<QWidget*> made;
  int first = 0;
  int end = 0;
  try {
    if (rows > 0 && !band_->widgetAt(0) && band_->topOf(rows - 1) + band_->lineHeightOf(rows - 1) == 0) {
      // No height known yet: the first row tells the usual one.
      if (QWidget* child = buildRow(0)) made.push_back(child);
    }
    first = band_->firstReaching(top);
    end = first;
    while (end < rows && band_->topOf(end) <= bottom) {
      const int lineEnd = band_->lineEnd(end);
      for (int index = end; index < lineEnd; ++index) {
        if (band_->widgetAt(index)) continue;
        if (QWidget* child = buildRow(index)) made.push_back(child);
      }
      end = lineEnd;
    }
  } catch (...) {
    for (QWidget* child : made) {
      const QString key = children_.key(child);
      children_.remove(key);
      band_->setWidgetAt(places_.value(key, -1), nullptr);
      delete child;
    }
    throw;
  }

  QList<QPair<QString, QWidget*>> leaving;
  for (auto it = children_.constBegin(); it != children_.constEnd(); ++it) {
    const int place = places_.value(it.key(), -1);
    if ((place < first || place >= end) && it.key() != focused) leaving.append({it.key(), it.value()});
  }
  for (const auto& [key, child] : std::as_const(leaving)) releaseRow(key, child);
  if (made.empty() && leaving.isEmpty()) return;

  // The new rows take their places before they show. Each row that shows would lay out the list
  // and every layout above it there and then: the list is laid out once, after the last.
  band_->setGeometry(band_->rowsRect());
  band_->setEnabled(false);
  for (QWidget* child : made) {
    if (!isExplicitlyHidden(child)) child->show();
  }
  band_->setEnabled(true);
  orderTabChain();
  band_->invalidate();
}

std::vector<QWidget*> KeyedList::builtRowsInOrder() const {
  std::vector<std::pair<int, QWidget*>> rows;
  rows.reserve(static_cast<std::size_t>(children_.size()));
  for (auto it = children_.constBegin(); it != children_.constEnd(); ++it) {
    if (it.value()) rows.emplace_back(places_.value(it.key()), it.value());
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QWidget*> widgets;
  widgets.reserve(rows.size());
  for (const auto& [place, widget] : rows) widgets.push_back(widget);
  return widgets;
}

void KeyedList::appendTabStops(QWidget* widget, std::vector<QWidget*>& stops) {
  if (widget->focusPolicy() & Qt::TabFocus) stops.push_back(widget);
  // A list inside a row orders its own rows: they are visited in its rows' order, not in the
  // order they were built in.
  if (auto* list = qobject_cast<KeyedList*>(widget); list && list->band_) {
    for (QWidget* row : list->builtRowsInOrder()) appendTabStops(row, stops);
    return;
  }
  for (QObject* child : widget->children()) {
    if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
      appendTabStops(static_cast<QWidget*>(child), stops);
    }
  }
}

void KeyedList::orderTabChain() {
  // Rows are built in the order they come into view, and a new widget joins the end of its
  // window's focus chain: put the rows' widgets back in the rows' order, after what comes before
  // the list. Only the rows built are read, each in its widgets' order, never the window's chain.
  std::vector<QWidget*> stops;
  for (QWidget* row : builtRowsInOrder()) appendTabStops(row, stops);
  if (stops.empty()) return;
  QWidget* top = window();
  QWidget* before = previousInFocusChain();
  while (before && before != this && before != top && (isAncestorOf(before) || !(before->focusPolicy() & Qt::TabFocus))) {
    before = before->previousInFocusChain();
  }
  if (before == this || before == top) before = nullptr;
  for (QWidget* widget : stops) {
    if (before) QWidget::setTabOrder(before, widget);
    before = widget;
  }
}

}  // namespace corvel
