#include "app/services/location_service.h"

namespace corvel {

const platform::Provider<std::shared_ptr<LocationService>> locationServiceProvider{
    [](platform::Ref) { return std::make_shared<LocationService>(); },
    {.name = QStringLiteral("locationServiceProvider")}};

}  // namespace corvel
