/*
 * Wraps a function in a catch-all and posts it to a target object's event queue.
 */
#include "platform/async/microtask.h"

#include "platform/async/uncaught_error.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <stdexcept>

namespace corvel::platform {

void scheduleMicrotask(std::function<void()> task, QObject* context) {
  // An empty function is dropped here, since calling it later would throw.
  if (!task) return;
  QObject* target = context ? context : QCoreApplication::instance();
  if (!target) throw std::logic_error("scheduleMicrotask needs a QCoreApplication");
  // Queued even on the target's own thread, so the task doesn't run inside this call.
  QMetaObject::invokeMethod(
      target,
      [task = std::move(task)] {
        try {
          task();
        } catch (...) {
          reportUncaughtError(QStringLiteral("[microtask] "), std::current_exception());
        }
      },
      Qt::QueuedConnection);
}

}  // namespace corvel::platform
