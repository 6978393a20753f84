/*
 * Reads the session controller through the consumer, connects the callback to its change signal,
 * and returns the state at that moment.
 */
#include "app/features/account/workplace_change_watch.h"

#include "app/auth/session_controller.h"

#include <exception>
#include <memory>

namespace corvel {

bool followWorkplaceChange(platform::Consumer& consumer, QObject* receiver, std::function<void(bool)> onChange,
                           QMetaObject::Connection& connection) {
  std::shared_ptr<SessionController> controller;
  try {
    controller = consumer.read(sessionControllerProvider);
  } catch (const std::exception&) {
  }
  // A read that threw lands here too; the connection keeps whatever the caller passed in.
  if (!controller) return false;
  connection = QObject::connect(controller.get(), &SessionController::workplaceChangeRunningChanged, receiver,
                                std::move(onChange));
  return controller->workplaceChangeRunning();
}

}  // namespace corvel
