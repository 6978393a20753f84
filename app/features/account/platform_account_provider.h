#pragma once
// The platform account of the signed-in person, kept for the session.

#include "app/features/account/platform_account.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>

namespace corvel {

[[nodiscard]] QCoro::Task<PlatformAccount> loadPlatformAccount(platform::Ref ref);
extern const platform::FutureProvider<PlatformAccount> platformAccountProvider;

}  // namespace corvel
