#include "app/services/push_service.h"

namespace corvel {

QCoro::Task<> PushService::init() { co_return; }

}  // namespace corvel
