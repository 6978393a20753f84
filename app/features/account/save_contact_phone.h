#pragma once
// The phone write of the platform account: sends the number, then reloads the account, which
// stays on screen while it reloads.

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace corvel {

namespace platform {
class ProviderContainer;
}

// Throws what the request throws (NoIdentityException for an account without an identity
// record). Nothing is reloaded when the container has gone meanwhile.
[[nodiscard]] QCoro::Task<> saveContactPhone(QPointer<platform::ProviderContainer> container, QString phone);

}  // namespace corvel
