#include "app/services/push_service.h"

namespace corvel {

QCoro::Task<> PushService::init() { co_return; }

const platform::Provider<std::shared_ptr<PushService>> pushServiceProvider{
    [](platform::Ref) { return std::make_shared<PushService>(); }, {.name = QStringLiteral("pushServiceProvider")}};

}  // namespace corvel
