#pragma once
// The device's biometrics: the app lock at start-up and the local fingerprint or face prompt that
// biometric sign-in is built on. This build has no biometric hardware interface, so the service
// never prompts: biometrics are unsupported and the app lock is never needed. Its operations are
// virtual so that a device with biometrics (or a test) can put in another service.

#include "app/auth/biometric/biometric_prompt_texts.h"
#include "app/auth/ket_qua_sinh_trac.h"
#include "app/auth/mo_khoa.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <memory>

namespace corvel {

class BiometricService {
 public:
  virtual ~BiometricService();

  // Decides whether the app must be unlocked and, if so, prompts. Here: khongCanHoi at once.
  [[nodiscard]] virtual QCoro::Task<MoKhoa> checkAppLock(BiometricPromptTexts texts);
  // Whether the device can use biometrics. Here: false.
  [[nodiscard]] virtual QCoro::Task<bool> isBiometricSupported();
  // One local prompt. Callers ask only after isBiometricSupported said true; here it answers
  // khongKhaDung without prompting.
  [[nodiscard]] virtual QCoro::Task<KetQuaSinhTrac> authenticateLocally(BiometricPromptTexts texts);
};

extern const platform::Provider<std::shared_ptr<BiometricService>> biometricServiceProvider;

// The service's isBiometricSupported.
[[nodiscard]] QCoro::Task<bool> loadBiometricSupported(platform::Ref ref);
extern const platform::FutureProvider<bool> biometricSupportedProvider;

}  // namespace corvel
