/*
 * Loads the chosen language from the preferences, falling back to a one-time move out of the
 * secure store, and saves later choices to the preferences alone. Both stores use the same key.
 */
#include "app/core/l10n/saved_locale.h"

#include "app/core/l10n/app_localizations.h"
#include "app/core/log/debug_log.h"
#include "platform/async/uncaught_error.h"

#include <exception>

namespace corvel {
namespace {

QString keyName() { return QString::fromLatin1(savedLocaleKey); }

QCoro::Task<std::optional<QLocale>> moveFromSecureStore(LocalePreferences& preferences,
                                                        LocaleSecureStore& secureStore) {
  const std::optional<QLocale> locale = parseAppLocale(co_await secureStore.read(keyName()));
  // A missing or unusable old value ends the move here, with nothing written or deleted.
  if (!locale) co_return std::nullopt;
  // Written before the delete: if the delete then fails, this load gives none, but the next one
  // finds the preference.
  preferences.setString(keyName(), languageCode(*locale));
  co_await secureStore.remove(keyName());
  co_return locale;
}

}  // namespace

QCoro::Task<std::optional<QLocale>> loadSavedLocale(LocalePreferences& preferences, LocaleSecureStore& secureStore) {
  // Outside the try, so a read error reaches the caller; an unusable value falls through to the
  // move.
  if (std::optional<QLocale> saved = parseAppLocale(preferences.getString(keyName()))) {
    co_return saved;
  }
  std::exception_ptr failure;
  try {
    co_return co_await moveFromSecureStore(preferences, secureStore);
  } catch (...) {
    failure = std::current_exception();
  }
  debugLog("[locale] ", QStringLiteral("không đọc được chỗ cũ (bỏ qua): ") + platform::describeError(failure));
  co_return std::nullopt;
}

void saveLocaleChoice(LocalePreferences& preferences, const QLocale& locale) {
  try {
    preferences.setString(keyName(), languageCode(locale));
  } catch (...) {
    debugLog("[locale] ", QStringLiteral("không lưu được lựa chọn ngôn ngữ: ") + platform::describeError(std::current_exception()));
  }
}

}  // namespace corvel
