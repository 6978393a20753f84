#pragma once
// Whether the sign-in screen offers biometric unlock and biometric sign-in. The desktop has no
// biometrics: both answer false.

#include "platform/reactive/provider.h"

#include <QCoroTask>

namespace corvel {

[[nodiscard]] QCoro::Task<bool> loadBiometricAvailable(platform::Ref ref);

extern const platform::FutureProvider<bool> biometricUnlockAvailableProvider;
extern const platform::FutureProvider<bool> biometricSignInAvailableProvider;

}  // namespace corvel
