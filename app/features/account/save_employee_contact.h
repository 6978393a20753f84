#pragma once
// The contact-details write of the profile: sends the change, then reloads the employee record,
// which stays on screen while it reloads.

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace corvel {

namespace platform {
class ProviderContainer;
}

// Throws what the request throws. Nothing is reloaded when the container has gone meanwhile.
[[nodiscard]] QCoro::Task<> saveEmployeeContact(QPointer<platform::ProviderContainer> container, QString phone,
                                                std::optional<QString> nationalId, std::optional<QString> address);

}  // namespace corvel
