/*
 * Turns Qt's application state changes into a resumed signal by remembering the previous state and
 * whether the app was ever active. Without a QGuiApplication instance nothing is connected and the
 * signal never fires.
 */
#include "app/core/lifecycle/app_resumed_source.h"

#include <QGuiApplication>

namespace corvel {
namespace {

bool isBackground(Qt::ApplicationState state) {
  return state == Qt::ApplicationInactive || state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
}

}  // namespace

AppResumedSource::AppResumedSource(QObject* parent)
    : QObject(parent),
      lastState_(QGuiApplication::applicationState()),
      hasBeenActive_(lastState_ == Qt::ApplicationActive) {
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::applicationStateChanged, this, &AppResumedSource::onApplicationStateChanged);
  }
}

void AppResumedSource::onApplicationStateChanged(Qt::ApplicationState state) {
  // Stored before the early return, so that Active, Inactive, Active sees Inactive as previous and
  // emits.
  const Qt::ApplicationState previous = std::exchange(lastState_, state);
  if (state != Qt::ApplicationActive) return;
  // Read before the flag is set below, so a start of Inactive, Active stays silent.
  const bool resumed = hasBeenActive_ && isBackground(previous);
  hasBeenActive_ = true;
  if (resumed) Q_EMIT this->resumed();
}

}  // namespace corvel
