#pragma once
// Whether the sign-in screen offers biometric unlock and biometric sign-in. The desktop has no
// biometrics: both answer false.

#include "platform/reactive/provider.h"

#include <QCoroTask>

namespace corvel {

QCoro::Task<bool> loadBiometricAvailable(platform::Ref ref);

inline const platform::FutureProvider<bool> biometricUnlockAvailableProvider{
    loadBiometricAvailable, {.name = QStringLiteral("biometricUnlockAvailableProvider")}};
inline const platform::FutureProvider<bool> biometricSignInAvailableProvider{
    loadBiometricAvailable, {.name = QStringLiteral("biometricSignInAvailableProvider")}};

}  // namespace corvel
