#include "app/services/local_notification_service.h"

namespace corvel {

QCoro::Task<> LocalNotificationService::ensureInitialized() { co_return; }

}  // namespace corvel
