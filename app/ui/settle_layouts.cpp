#include "app/ui/settle_layouts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace corvel {
namespace {

void settleTree(QWidget* widget) {
  // Laying out a list may build or let go of its rows: the children as they were, each visited
  // only while it lives.
  QList<QPointer<QWidget>> children;
  for (QObject* child : widget->children()) {
    if (child->isWidgetType()) children.append(static_cast<QWidget*>(child));
  }
  for (const QPointer<QWidget>& inner : std::as_const(children)) {
    // A widget not shown lays nothing out: it is laid out when it shows.
    if (!inner || inner->isHidden() || inner->isWindow()) continue;
    settleTree(inner);
  }
  QCoreApplication::sendPostedEvents(widget, QEvent::LayoutRequest);
}

}  // namespace

void settleLayoutsWithin(QWidget* widget) {
  if (widget && widget->isVisible()) settleTree(widget);
}

void settleLayoutsAbove(QWidget* widget) {
  if (!widget || !widget->isVisible()) return;
  for (QWidget* up = widget; up; up = up->parentWidget()) {
    QCoreApplication::sendPostedEvents(up, QEvent::LayoutRequest);
    if (up->isWindow()) break;
  }
}

}  // namespace corvel
