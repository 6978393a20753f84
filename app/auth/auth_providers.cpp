#include "app/auth/auth_providers.h"

#include <stdexcept>

namespace corvel {

RefreshClientSetup buildRefreshClientSetup(platform::Ref) {
  throw std::logic_error("refreshClientSetupProvider: no network manager was given to the container");
}

}  // namespace corvel
