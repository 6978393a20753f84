/*
 * Listens to the paint events of the whole application and keeps those of one window, both as a
 * single united region and as a list of who painted what. The helpers below turn that record into
 * failure messages and tell when the entry fades have ended, after which a test can start from a
 * cleared record.
 */
#include "tests/support/painted_region.h"

#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/staggered_fade_in.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QStringList>

namespace corvel::test {

PaintedRegion::PaintedRegion(QWidget* window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }

PaintedRegion::~PaintedRegion() { QCoreApplication::instance()->removeEventFilter(this); }

bool PaintedRegion::eventFilter(QObject* watched, QEvent* event) {
  // The window is a guarded pointer: once it has been deleted, events are no longer recorded.
  if (event->type() == QEvent::Paint && watched->isWidgetType() && window_) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() == window_) {
      // A paint event's region is in the widget's own coordinates. A widget at 100,50 that
      // repaints its top left 20×10 is recorded as 20×10 at 100,50.
      const QRegion region = static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(window_, QPoint(0, 0)));
      painted_ += region;
      // The name is stored as text, so the report still works after the widget has been deleted.
      // Each event adds an entry, so one widget can appear several times.
      painters_.append({QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName(), region});
    }
  }
  // The base class returns false, which lets the event go on to the widget, so watching does not
  // stop the painting.
  return QObject::eventFilter(watched, event);
}

QRect PaintedRegion::placeOf(const QWidget* widget) const {
  if (!widget || !window_) return {};
  return {widget->mapTo(window_, QPoint(0, 0)), widget->size()};
}

QString PaintedRegion::paintersOutside(const QRegion& allowed) const {
  QStringList lines;
  for (const auto& [painter, region] : painters_) {
    const QRegion outside = region - allowed;
    if (!outside.isEmpty()) lines << painter + QStringLiteral(": ") + describeRegion(outside);
  }
  return lines.join(QStringLiteral("; "));
}

bool entriesDone(const QWidget* window) {
  for (const StaggeredFadeIn* item : window->findChildren<StaggeredFadeIn*>()) {
    // An item without a controller has no fade to wait for and counts as done.
    if (item->controller() && item->controller()->isRunning()) return false;
  }
  return true;
}

QString describeRegion(const QRegion& region) {
  QStringList rects;
  for (const QRect& rect : region) {
    rects << QStringLiteral("%1×%2 at %3,%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
  }
  return rects.isEmpty() ? QStringLiteral("nothing") : rects.join(QStringLiteral(", "));
}

}  // namespace corvel::test
