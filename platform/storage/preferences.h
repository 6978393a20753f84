#pragma once
// The preferences store: small text values that the user's choices leave behind (language, remembered
// account, switches). Synchronous; never holds secrets (those go to SecureStore).

#include <QString>
#include <QStringList>
#include <optional>

namespace corvel::platform {

class Preferences {
 public:
  virtual ~Preferences() = default;

  // The value stored under key, or nothing when there is none.
  virtual std::optional<QString> get(const QString& key) const = 0;
  virtual void set(const QString& key, const QString& value) = 0;
  // Removing a key that is not there does nothing.
  virtual void remove(const QString& key) = 0;
  // Every stored key, sorted.
  virtual QStringList keys() const = 0;
};

}  // namespace corvel::platform
