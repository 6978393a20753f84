/*
 * Turns mouse events on registered handles into a drag that moves one row of a keyed list and
 * reports the move. eventFilter drives it: a press fills drag_, the first move past the start
 * distance calls lift, each move from then on calls follow, and the release calls drop, or just
 * endDrag when nothing was lifted. The floating picture and the landing line exist only between
 * lift and endDrag, and the drag leaves the list's order alone until drop. Line and drop both take
 * their position from gapAt, so they agree.
 */
#include "app/features/menu/handle_reorder_list.h"

#include "app/ui/column.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/palette.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {
namespace {

// The line that shows where a dragged row will land.
class ReorderDropMarker final : public QWidget {
 public:
  explicit ReorderDropMarker(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(3);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(palette::accent));
    // The radius is half the fixed height of 3, which gives the line round ends.
    p.drawRoundedRect(QRectF(rect()), 1.5, 1.5);
  }
};

}  // namespace

HandleReorderList::HandleReorderList(QWidget* parent) : QWidget(parent), list_(new KeyedList(this)) {
  list_->setObjectName(QStringLiteral("reorder-list-rows"));
  // A valid key can therefore have no widget, so code that calls childFor has to allow for null.
  list_->buildOnlyInView();
  makeColumn(this)->addWidget(list_);
}

HandleReorderList::~HandleReorderList() {
  // The rows and their handles go first, while the table of handles still exists.
  endDrag();
  // Left to QWidget's destructor, the rows would die after this class's members, and the destroyed
  // handler from setHandle would touch a hash that no longer exists.
  delete list_;
}

void HandleReorderList::setHandle(QWidget* row, QWidget* handle) {
  if (!row || !handle) return;
  rowOfHandle_.insert(handle, row);
  handle->installEventFilter(this);
  handle->setCursor(Qt::OpenHandCursor);
  // The table is keyed by address, so a stale entry could match a later object at the same
  // address. The dying object is used only as a key.
  connect(handle, &QObject::destroyed, this, [this](QObject* gone) { rowOfHandle_.remove(gone); });
}

int HandleReorderList::rowIndexOf(const QWidget* row) const {
  const QStringList keys = list_->keys();
  for (int i = 0; i < keys.size(); ++i) {
    if (list_->childFor(keys[i]) == row) return i;
  }
  return -1;
}

int HandleReorderList::gapAt(int y) const {
  // The list builds only the rows around the view, and y lies in the view: a row not built is on
  // the side of the next built row after it (below all of them when none comes after).
  int gap = 0;
  bool nextAbove = false;
  const QStringList keys = list_->keys();
  // Going from the bottom up lets an unbuilt row inherit the answer of the built row below it.
  // With five rows of which 1 to 3 are built, middles at 60, 100 and 140, and y = 110: rows 4 and
  // 3 do not count, rows 2 and 1 do, and row 0 inherits "above", so the gap is 3.
  for (qsizetype i = keys.size() - 1; i >= 0; --i) {
    if (const QWidget* row = list_->childFor(keys[i])) nextAbove = list_->mapTo(this, row->geometry().center()).y() < y;
    if (nextAbove) ++gap;
  }
  return gap;
}

int HandleReorderList::dropIndexAt(int from, int y) const {
  const int gap = gapAt(y);
  // The gap is counted with the dragged row still in place, so a gap below it shifts up by one.
  // From 1, the gaps 1 and 2 both give 1 (no move), and gap 3 gives 2.
  return gap > from ? gap - 1 : gap;
}

bool HandleReorderList::eventFilter(QObject* watched, QEvent* event) {
  const auto found = rowOfHandle_.constFind(watched);
  if (found == rowOfHandle_.constEnd()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double-click event in place of the second quick press, so that one has to start a
    // drag too.
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return true;
      QWidget* row = found.value();
      const int from = rowIndexOf(row);
      if (from < 0) return true;
      const QPoint global = mouse->globalPosition().toPoint();
      drag_ = Drag{.row = row,
                   .handle = qobject_cast<QWidget*>(watched),
                   .from = from,
                   .pressAt = global,
                   .grabOffset = row->mapFromGlobal(global).y(),
                   .lifted = false};
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!drag_ || !(mouse->buttons() & Qt::LeftButton)) return true;
      const QPoint global = mouse->globalPosition().toPoint();
      if (!drag_->lifted && (global - drag_->pressAt).manhattanLength() >= QApplication::startDragDistance()) lift();
      // lift clears drag_ when the row has been destroyed since the press, hence the second test.
      if (drag_ && drag_->lifted) follow(global);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return true;
      if (drag_ && drag_->lifted) {
        drop(mouse->globalPosition().toPoint());
      } else {
        endDrag();
      }
      return true;
    }
    default: return QWidget::eventFilter(watched, event);
  }
}

void HandleReorderList::lift() {
  if (!drag_ || !drag_->row) {
    endDrag();
    return;
  }
  drag_->lifted = true;
  if (drag_->handle) drag_->handle->setCursor(Qt::ClosedHandCursor);
  ghost_ = new QLabel(this);
  ghost_->setObjectName(QStringLiteral("reorder-list-ghost"));
  ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
  ghost_->setPixmap(drag_->row->grab());
  ghost_->resize(drag_->row->size());
  ghost_->show();
  ghost_->raise();
  marker_ = new ReorderDropMarker(this);
  marker_->setObjectName(QStringLiteral("reorder-list-marker"));
  marker_->show();
  marker_->raise();
}

void HandleReorderList::follow(const QPoint& global) {
  // Scrolling comes first because it can shift this widget under the pointer; the positions below
  // are measured after it.
  autoScroll(global);
  if (!drag_ || !drag_->row) return;
  const QPoint at = mapFromGlobal(global);
  const QPoint rowTopLeft = list_->mapTo(this, drag_->row->geometry().topLeft());
  ghost_->move(rowTopLeft.x(), at.y() - drag_->grabOffset);
  ghost_->raise();
  // The line sits in the middle of the gap the row would land in.
  const QStringList keys = list_->keys();
  const int gap = gapAt(at.y());
  int lineY = 0;
  if (keys.isEmpty()) {
    lineY = 0;
  } else if (gap == 0) {
    const QWidget* first = list_->childFor(keys.first());
    lineY = first ? list_->mapTo(this, first->geometry().topLeft()).y() - 2 : 0;
  } else {
    const QWidget* above = list_->childFor(keys.value(gap - 1));
    lineY = above ? list_->mapTo(this, above->geometry().bottomLeft()).y() + 2 : 0;
  }
  // The line is 3 high and starts one above lineY. For a first row at the very top lineY is -2,
  // and the maximum keeps the line at 0.
  marker_->setGeometry(rowTopLeft.x(), std::max(0, lineY - 1), drag_->row->width(), marker_->height());
  marker_->raise();
}

void HandleReorderList::drop(const QPoint& global) {
  const int from = drag_->from;
  const int to = dropIndexAt(from, mapFromGlobal(global).y());
  // from and to are read before this call, which clears drag_. It also means isDragging is already
  // false when the owner hears of the move.
  endDrag();
  if (to == from) return;
  // The list may have changed since the press recorded from: with from = 4 and three rows left,
  // the drop is ignored.
  if (from < 0 || from >= list_->count() || to < 0 || to >= list_->count()) return;
  // The row moves at once; the owner's next list puts it where the data says.
  list_->moveItem(from, to);
  if (onReorder_) onReorder_(from, to);
}

// May be called with no drag under way: deleting a null pointer does nothing.
void HandleReorderList::endDrag() {
  if (drag_ && drag_->handle) drag_->handle->setCursor(Qt::OpenHandCursor);
  drag_.reset();
  delete ghost_;
  ghost_ = nullptr;
  delete marker_;
  marker_ = nullptr;
}

void HandleReorderList::autoScroll(const QPoint& global) {
  QAbstractScrollArea* area = nullptr;
  // The nearest enclosing scroll view is used. It moves one step per mouse move, so a resting
  // pointer does not scroll. In a view 600 high, y below 32 goes up by 16 and y above 568 goes
  // down by 16.
  for (QWidget* up = parentWidget(); up && !area; up = up->parentWidget()) area = qobject_cast<QAbstractScrollArea*>(up);
  if (!area) return;
  const int y = area->viewport()->mapFromGlobal(global).y();
  QScrollBar* bar = area->verticalScrollBar();
  if (y < autoScrollEdge) {
    bar->setValue(bar->value() - autoScrollStep);
  } else if (y > area->viewport()->height() - autoScrollEdge) {
    bar->setValue(bar->value() + autoScrollStep);
  }
}

}  // namespace corvel
