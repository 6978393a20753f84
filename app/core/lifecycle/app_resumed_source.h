#pragma once
// Tells when the app comes back to the front: it becomes active after being inactive, hidden or
// suspended, having been active before (the first activation after start is no resume).

#include <QObject>

namespace corvel {

class AppResumedSource final : public QObject {
  Q_OBJECT
 public:
  // Listens to the application's state from now on.
  explicit AppResumedSource(QObject* parent = nullptr);

 Q_SIGNALS:
  void resumed();

 private:
  void onApplicationStateChanged(Qt::ApplicationState state);

  Qt::ApplicationState lastState_;
  bool hasBeenActive_;
};

}  // namespace corvel
