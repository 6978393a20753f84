#pragma once
// The secure store over QtKeychain (the system's credential store). The insecure plain-text fallback
// is off: without a working back-end every operation fails as unavailable.

#include "platform/storage/secure_store.h"

#include <qt6keychain/keychain.h>

namespace corvel::platform {

// What a finished QtKeychain job means for the operation it ran.
enum class KeychainOutcome { done, absent, unavailable };
KeychainOutcome keychainOutcome(SecureStoreOperation operation, QKeychain::Error error);

// Whether value, as the UTF-8 bytes QtKeychain stores, fits an entry of at most maxBytes bytes
// (no limit when maxBytes is empty).
bool fitsSecureEntry(const QString& value, std::optional<qsizetype> maxBytes);

class KeychainSecureStore final : public SecureStore {
 public:
  // Windows' credential store keeps at most this many bytes in one entry.
  static constexpr qsizetype windowsMaxValueBytes = 2560;
  // The limit of this platform's credential store, if it has one.
  static std::optional<qsizetype> platformMaxValueBytes();

  // Entries are named "<service>/<key>", so that they cannot meet other programs' entries on
  // platforms whose store has one flat namespace.
  explicit KeychainSecureStore(QString service, std::optional<qsizetype> maxValueBytes = platformMaxValueBytes());

  [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
  [[nodiscard]] QCoro::Task<void> write(QString key, QString value) override;
  [[nodiscard]] QCoro::Task<void> remove(QString key) override;

 private:
  QString entryName(const QString& key) const;

  QString service_;
  std::optional<qsizetype> maxValueBytes_;
};

}  // namespace corvel::platform
