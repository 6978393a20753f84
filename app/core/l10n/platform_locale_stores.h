#pragma once
// The saved language's two stores over the platform's preferences and secure store.

#include "app/core/l10n/locale_stores.h"

namespace corvel {
namespace platform {
class Preferences;
class SecureStore;
}  // namespace platform

class PlatformLocalePreferences final : public LocalePreferences {
 public:
  // `preferences` must outlive this object.
  explicit PlatformLocalePreferences(platform::Preferences& preferences) : preferences_(preferences) {}

  std::optional<QString> getString(const QString& key) const override;
  void setString(const QString& key, const QString& value) override;
  void remove(const QString& key) override;

 private:
  platform::Preferences& preferences_;
};

// Every failure of the platform's store arrives as SecureStoreUnavailable.
class PlatformLocaleSecureStore final : public LocaleSecureStore {
 public:
  // `store` must outlive this object and its tasks.
  explicit PlatformLocaleSecureStore(platform::SecureStore& store) : store_(store) {}

  [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
  [[nodiscard]] QCoro::Task<> write(QString key, QString value) override;
  [[nodiscard]] QCoro::Task<> remove(QString key) override;

 private:
  platform::SecureStore& store_;
};

}  // namespace corvel
