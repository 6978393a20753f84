#pragma once
// What the saved language needs of the app's two stores. The app passes its preferences store and
// its secure store (the one the tokens live in, with the same options) through these.

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

namespace corvel {

// The preferences store. Calls may throw when the store cannot be opened or written.
class LocalePreferences {
 public:
  virtual ~LocalePreferences() = default;
  // The string under `key`; none when the key is absent.
  virtual std::optional<QString> getString(const QString& key) const = 0;
  virtual void setString(const QString& key, const QString& value) = 0;
  virtual void remove(const QString& key) = 0;
};

// The secure store cannot be reached (locked, no back-end, access refused). A key that is simply
// absent is not an error.
class SecureStoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The secure store. Every call may throw SecureStoreUnavailable.
class LocaleSecureStore {
 public:
  virtual ~LocaleSecureStore() = default;
  // The value under `key`; none when the key is absent.
  [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  [[nodiscard]] virtual QCoro::Task<> write(QString key, QString value) = 0;
  [[nodiscard]] virtual QCoro::Task<> remove(QString key) = 0;
};

}  // namespace corvel
