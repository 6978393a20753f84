#include "app/services/local_notification_service.h"

namespace corvel {

QCoro::Task<> LocalNotificationService::ensureInitialized() { co_return; }

const platform::Provider<std::shared_ptr<LocalNotificationService>> localNotificationServiceProvider{
    [](platform::Ref) { return std::make_shared<LocalNotificationService>(); },
    {.name = QStringLiteral("localNotificationServiceProvider")}};

}  // namespace corvel
