#pragma once
// The deletion of the platform account: the request with the re-authentication, then, once the
// server has deleted the account, the local sign-out, which always ends signed out: forgetting
// the account first (a failure is logged and skipped), then the sign-out (likewise). A refusal
// reaches the caller; NO_PLATFORM_IDENTITY also reloads the account, which stays on screen.

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace corvel {

namespace platform {
class ProviderContainer;
}

[[nodiscard]] QCoro::Task<> deletePlatformAccount(QPointer<platform::ProviderContainer> container, QString method,
                                                  QString secret);

}  // namespace corvel
