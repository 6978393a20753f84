#include "app/auth/session_services.h"

namespace corvel {

const platform::Provider<std::shared_ptr<SessionServices>> sessionServicesProvider{
    [](platform::Ref) { return std::make_shared<SessionServices>(); },
    {.name = QStringLiteral("sessionServicesProvider")}};

}  // namespace corvel
