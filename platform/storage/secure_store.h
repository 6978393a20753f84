#pragma once
// An encrypted key-value store for secrets (tokens, biometric keys). Every operation is asynchronous.

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

namespace corvel::platform {

enum class SecureStoreOperation { read, write, remove };

// A secure-store operation that did not happen. Nothing is known about the entry then: a caller must
// never take this for "no value". The message names the operation and the key, never the value.
class SecureStoreError : public std::runtime_error {
 public:
  SecureStoreError(SecureStoreOperation operation, const QString& key, const QString& reason);

  SecureStoreOperation operation() const { return operation_; }
  const QString& key() const { return key_; }

 private:
  SecureStoreOperation operation_;
  QString key_;
};

// The platform's store could not be used (no back-end, access refused, any other failure).
class SecureStoreUnavailable final : public SecureStoreError {
 public:
  using SecureStoreError::SecureStoreError;
};

// The value is larger than the platform's store keeps in one entry; nothing was written.
class SecureValueTooLarge final : public SecureStoreError {
 public:
  using SecureStoreError::SecureStoreError;
};

class SecureStore {
 public:
  virtual ~SecureStore() = default;

  // The value stored under key, or nothing when there is no such entry. Throws SecureStoreError.
  [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  // Stores value under key, replacing what was there. Throws SecureStoreError.
  [[nodiscard]] virtual QCoro::Task<void> write(QString key, QString value) = 0;
  // Removes the entry; removing an entry that does not exist succeeds. Throws SecureStoreError.
  [[nodiscard]] virtual QCoro::Task<void> remove(QString key) = 0;
};

}  // namespace corvel::platform
