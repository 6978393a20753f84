#pragma once
// The writes of the deletion request: each sends its request, then reloads the request shown
// (which stays on screen meanwhile), after a failure too, so the screen ends on the server's
// state. What the request throws reaches the caller; nothing is reloaded once the container has
// gone.

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace corvel {

namespace platform {
class ProviderContainer;
}

[[nodiscard]] QCoro::Task<> postDeletionRequest(QPointer<platform::ProviderContainer> container, QString reason);
[[nodiscard]] QCoro::Task<> deleteDeletionRequest(QPointer<platform::ProviderContainer> container);

}  // namespace corvel
