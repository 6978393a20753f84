#include "app/ui/lists/keyed_list.h"

#include "app/core/log/debug_log.h"
#include "app/ui/column.h"
#include "app/ui/lists/list_column_layout.h"

#include <QGridLayout>
#include <QSet>
#include <QVBoxLayout>
#include <vector>

namespace corvel {

KeyedList::KeyedList(QWidget* parent) : QWidget(parent), column_(new ListColumnLayout), grid_(new QGridLayout) {
  auto* outer = makeColumn(this);
  column_->setContentsMargins(0, 0, 0, 0);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(0);
  outer->addLayout(column_);
  outer->addLayout(grid_);
  // Space left over goes below the items, never between them.
  outer->addStretch(1);
}

void KeyedList::setColumns(int columns) {
  columns = qMax(1, columns);
  if (columns == columns_) return;
  columns_ = columns;
  relayout();
}

void KeyedList::setSpacing(int horizontal, int vertical) {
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

}  // namespace corvel
