// The biometric flag of TokenStore: the e-mail of the account that turned biometric sign-in on
// on this device, under biometricFlagKey in the secure store.

#include "app/auth/biometric/biometric_service.h"
#include "app/auth/biometric/sinh_trac_ghi_hong.h"
#include "app/auth/token_store.h"
#include "app/core/log/debug_log.h"
#include "platform/storage/secure_store.h"

#include <QPointer>
#include <stdexcept>

namespace corvel {

QCoro::Task<std::optional<QString>> TokenStore::readBiometricFlag() {
  // Known includes "known to be absent": a cached empty optional is returned without asking the
  // store again.
  if (biometricFlagKnown_) co_return std::optional<QString>(biometricFlagValue_);
  QPointer<TokenStore> self(this);
  std::optional<QString> stored = co_await secureStore_.read(QString::fromLatin1(biometricFlagKey));
  // An empty stored string counts as no flag, in line with writeBiometricFlag, which refuses an
  // empty e-mail.
  if (stored && stored->isEmpty()) stored.reset();
  // A write or a clear that ended meanwhile knows better than this read.
  if (self && !biometricFlagKnown_) {
    biometricFlagValue_ = stored;
    biometricFlagKnown_ = true;
  }
  co_return stored;
}

QCoro::Task<void> TokenStore::writeBiometricFlag(QString email) {
  // enableBiometricSignIn does not catch this type, so an empty e-mail passed there reaches its
  // caller as an exception and not as a result.
  if (email.isEmpty()) throw std::invalid_argument("khoa");
  QPointer<TokenStore> self(this);
  platform::SecureStore& store = secureStore_;  // outlives this object
  const QString name = QString::fromLatin1(biometricFlagKey);
  // Cleared before the first suspension, so a read that starts during the write goes to the store
  // and does not return the old cached value.
  biometricFlagKnown_ = false;
  try {
    co_await store.write(name, email);
    const std::optional<QString> readBack = co_await store.read(name);
    // A missing entry differs from the e-mail too, so a write that left nothing behind also fails
    // here.
    if (readBack != email) throw SinhTracGhiHong();
  } catch (...) {
    // A read that ran during the write may have set this to true again with a value that can no
    // longer be relied on.
    if (self) biometricFlagKnown_ = false;  // the next read asks the store again
    throw;
  }
  if (!self) co_return;
  biometricFlagValue_ = email;
  biometricFlagKnown_ = true;
}

// The order matters: device support first, then the local prompt, and the flag is written only
// after a successful prompt. daBat is returned only once the write has been read back and matched.
QCoro::Task<KetQuaBatSinhTrac> TokenStore::enableBiometricSignIn(QString email, BiometricPromptTexts texts,
                                                                 std::shared_ptr<BiometricService> service) {
  QPointer<TokenStore> self(this);
  const bool supported = co_await service->isBiometricSupported();
  if (!supported) co_return KetQuaBatSinhTrac::khongKhaDung;
  const KetQuaSinhTrac verified = co_await service->authenticateLocally(std::move(texts));
  switch (verified) {
    case KetQuaSinhTrac::khongKhaDung: co_return KetQuaBatSinhTrac::khongKhaDung;
    case KetQuaSinhTrac::huy:
    case KetQuaSinhTrac::loi: co_return KetQuaBatSinhTrac::chuaXacMinh;
    case KetQuaSinhTrac::thanhCong: break;
  }
  // The store object went away during the prompt, so nothing was written and the result is a
  // failed save.
  if (!self) co_return KetQuaBatSinhTrac::loiGhi;
  std::optional<QString> failure;
  try {
    co_await writeBiometricFlag(std::move(email));
  } catch (const platform::SecureStoreError& e) {
    failure = QString::fromUtf8(e.what());
  } catch (const SinhTracGhiHong& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (!failure) co_return KetQuaBatSinhTrac::daBat;
  debugLog("[sinh-trac] ", QStringLiteral("ghi cờ hỏng: ") + *failure);
  co_return KetQuaBatSinhTrac::loiGhi;
}

}  // namespace corvel
