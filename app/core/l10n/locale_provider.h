#pragma once
// The app's current language as shared state. Start-up loads the saved language (loadSavedLocale)
// before the container exists and puts the result in as initialLocaleProvider; localeProvider starts
// from it, and the root view watches localeProvider, using Vietnamese while it holds none.
//
//   container.notifier(localeProvider).setLocale(QLocale(QLocale::English));

#include "app/core/l10n/locale_stores.h"
#include "platform/reactive/provider.h"

#include <QLocale>
#include <optional>

namespace corvel {

// The language start-up loaded; none unless start-up replaced this provider in the container.
extern const platform::Provider<std::optional<QLocale>> initialLocaleProvider;

// Where a language choice is saved: the app's preferences store, put in by start-up. Without one a
// choice still switches the language for this run and is not saved (logged).
extern const platform::Provider<LocalePreferences*> localePreferencesProvider;

class LocaleNotifier final : public platform::Notifier<std::optional<QLocale>> {
 public:
  // The value of initialLocaleProvider, read without listening.
  std::optional<QLocale> build() override;

  // Switches the app's language at once, then saves its code as "app_locale". A failed save is
  // logged; the language stays switched for this run. Throws std::logic_error for a language other
  // than Vietnamese or English, changing nothing.
  void setLocale(const QLocale& locale);
};

extern const platform::NotifierProvider<LocaleNotifier> localeProvider;

// The language the app shows for a state of localeProvider: Vietnamese when none was chosen.
QLocale appLocaleOrDefault(const std::optional<QLocale>& chosen);

}  // namespace corvel
