/*
 * Holds the chosen language as shared state, seeded from the start-up value. A choice is checked,
 * published and then saved, in that order, so watchers get it even when there is no store to save
 * to.
 */
#include "app/core/l10n/locale_provider.h"

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/saved_locale.h"
#include "app/core/log/debug_log.h"

namespace corvel {

std::optional<QLocale> LocaleNotifier::build() { return ref().read(initialLocaleProvider); }

// The lookup yields only "vi" or "en", and parseAppLocale knows both, so the dereference never
// meets none.
void LocaleNotifier::setLocale(const QLocale& locale) {
  // Only the language counts: "en_GB" and "en" are the same choice.
  const QLocale chosen = *parseAppLocale(lookupAppLocalizations(locale).localeName());  // throws for another language
  // Comes after the language check: once unmounted, an unsupported locale still throws, while a
  // supported one is dropped without being published or saved.
  if (!mounted()) return;
  setState(chosen);
  LocalePreferences* preferences = ref().read(localePreferencesProvider);
  if (!preferences) {
    debugLog("[locale] ", QStringLiteral("không lưu được lựa chọn ngôn ngữ: no preferences store"));
    return;
  }
  saveLocaleChoice(*preferences, chosen);
}

QLocale appLocaleOrDefault(const std::optional<QLocale>& chosen) {
  return chosen.value_or(QLocale(QLocale::Vietnamese));
}

const platform::Provider<std::optional<QLocale>> initialLocaleProvider{
    [](platform::Ref) -> std::optional<QLocale> { return std::nullopt; },
    {.name = QStringLiteral("initialLocaleProvider")}};

const platform::Provider<LocalePreferences*> localePreferencesProvider{
    [](platform::Ref) -> LocalePreferences* { return nullptr; }, {.name = QStringLiteral("localePreferencesProvider")}};

const platform::NotifierProvider<LocaleNotifier> localeProvider{{.name = QStringLiteral("localeProvider")}};

}  // namespace corvel
