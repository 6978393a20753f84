/*
 * Passes the saved language's reads, writes and removals through to the two platform stores and
 * keeps no state beyond a reference to each. Preference calls are synchronous and let errors
 * through as they come. Secure store calls are coroutines that rethrow a SecureStoreError as
 * SecureStoreUnavailable with the same text.
 */
#include "app/core/l10n/platform_locale_stores.h"

#include "platform/storage/preferences.h"
#include "platform/storage/secure_store.h"

namespace corvel {

std::optional<QString> PlatformLocalePreferences::getString(const QString& key) const { return preferences_.get(key); }

void PlatformLocalePreferences::setString(const QString& key, const QString& value) { preferences_.set(key, value); }

void PlatformLocalePreferences::remove(const QString& key) { preferences_.remove(key); }

// The key is taken by value so that the coroutine's frame owns it while the store works.
QCoro::Task<std::optional<QString>> PlatformLocaleSecureStore::read(QString key) {
  std::optional<QString> value;
  try {
    value = co_await store_.read(key);
  } catch (const platform::SecureStoreError& error) {
    throw SecureStoreUnavailable(error.what());
  }
  co_return value;
}

QCoro::Task<> PlatformLocaleSecureStore::write(QString key, QString value) {
  try {
    co_await store_.write(key, value);
  } catch (const platform::SecureStoreError& error) {
    throw SecureStoreUnavailable(error.what());
  }
}

QCoro::Task<> PlatformLocaleSecureStore::remove(QString key) {
  try {
    co_await store_.remove(key);
  } catch (const platform::SecureStoreError& error) {
    throw SecureStoreUnavailable(error.what());
  }
}

}  // namespace corvel
