/*
 * Gives two separate providers the same loader, which answers false, so that each offer can be
 * invalidated without touching the other.
 */
#include "app/auth/login/biometric_availability.h"

namespace corvel {

QCoro::Task<bool> loadBiometricAvailable(platform::Ref) { co_return false; }

const platform::FutureProvider<bool> biometricUnlockAvailableProvider{
    loadBiometricAvailable, {.name = QStringLiteral("biometricUnlockAvailableProvider")}};

const platform::FutureProvider<bool> biometricSignInAvailableProvider{
    loadBiometricAvailable, {.name = QStringLiteral("biometricSignInAvailableProvider")}};

}  // namespace corvel
