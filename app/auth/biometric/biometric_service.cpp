/*
 * Gives the answers of a device without biometrics and defines the providers that pass them on.
 * biometricSupportedProvider asks whatever service biometricServiceProvider holds, so replacing
 * that service also changes the reported support.
 */
#include "app/auth/biometric/biometric_service.h"

namespace corvel {

BiometricService::~BiometricService() = default;

QCoro::Task<MoKhoa> BiometricService::checkAppLock(BiometricPromptTexts) { co_return MoKhoa::khongCanHoi; }

QCoro::Task<bool> BiometricService::isBiometricSupported() { co_return false; }

QCoro::Task<KetQuaSinhTrac> BiometricService::authenticateLocally(BiometricPromptTexts) {
  co_return KetQuaSinhTrac::khongKhaDung;
}

namespace {

std::shared_ptr<BiometricService> buildBiometricService(platform::Ref) { return std::make_shared<BiometricService>(); }

}  // namespace

const platform::Provider<std::shared_ptr<BiometricService>> biometricServiceProvider{
    buildBiometricService, {.name = QStringLiteral("biometricServiceProvider")}};

QCoro::Task<bool> loadBiometricSupported(platform::Ref ref) {
  const std::shared_ptr<BiometricService> service = ref.watch(biometricServiceProvider);
  // The local shared_ptr lives in the coroutine frame and keeps the service alive while this call
  // is suspended.
  const bool supported = co_await service->isBiometricSupported();
  co_return supported;
}

const platform::FutureProvider<bool> biometricSupportedProvider{loadBiometricSupported,
                                                                {.name = QStringLiteral("biometricSupportedProvider")}};

}  // namespace corvel
