#pragma once
// A biometric service for the tests of biometric sign-in: it answers as a device with biometrics
// would (or as the test sets) and records every prompt.

#include "app/auth/biometric/biometric_service.h"

#include <QList>

namespace corvel::test {

class FakeBiometricService final : public BiometricService {
 public:
  bool supported = true;
  KetQuaSinhTrac promptResult = KetQuaSinhTrac::thanhCong;
  MoKhoa lock = MoKhoa::khongCanHoi;
  QList<BiometricPromptTexts> prompts;     // of authenticateLocally
  QList<BiometricPromptTexts> lockChecks;  // of checkAppLock

  [[nodiscard]] QCoro::Task<MoKhoa> checkAppLock(BiometricPromptTexts texts) override {
    lockChecks << texts;
    co_return lock;
  }
  [[nodiscard]] QCoro::Task<bool> isBiometricSupported() override { co_return supported; }
  [[nodiscard]] QCoro::Task<KetQuaSinhTrac> authenticateLocally(BiometricPromptTexts texts) override {
    prompts << texts;
    co_return promptResult;
  }
};

}  // namespace corvel::test
