#pragma once
// The device's own key for biometric sign-in after sign-out, in the secure store under
// "khoa_sinh_trac_rieng" as {"khoa": key, "email": e-mail}. This build never writes it; signing in
// with another account revokes and deletes what an earlier build left.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

namespace corvel {
namespace platform {
class SecureStore;
}

struct BiometricKeyRecord {
  QString key;
  QString email;

  friend bool operator==(const BiometricKeyRecord&, const BiometricKeyRecord&) = default;
};

// A record only for a JSON object whose "khoa" and "email" are both texts that are not empty.
std::optional<BiometricKeyRecord> parseBiometricKeyRecord(const QString& text);

class BiometricKeyStore {
 public:
  // The secure store must outlive this object.
  explicit BiometricKeyStore(platform::SecureStore& secureStore) : secureStore_(secureStore) {}

  // None without a stored record; a failure of the secure store is thrown.
  [[nodiscard]] QCoro::Task<std::optional<BiometricKeyRecord>> readBiometricKeyRecord();
  // A failure of the secure store is logged and skipped.
  [[nodiscard]] QCoro::Task<> deleteBiometricKey();

 private:
  platform::SecureStore& secureStore_;
};

// The program and the tests put theirs in (it needs the platform's secure store).
extern const platform::Provider<std::shared_ptr<BiometricKeyStore>> biometricKeyStoreProvider;

}  // namespace corvel
