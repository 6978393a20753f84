#pragma once
// The language the user chose, kept across runs as the preference "app_locale" ("vi" or "en").

#include "app/core/l10n/locale_stores.h"

#include <QCoroTask>
#include <QLocale>
#include <QString>
#include <optional>

namespace corvel {

inline constexpr char savedLocaleKey[] = "app_locale";

// The saved language, or none. The preference comes first; otherwise a copy an older build kept
// in the secure store is moved into the preferences (written, then deleted from the secure store)
// and returned. Every failure of that move is logged and gives none; a preferences store that
// cannot be read throws to the caller. Both stores must outlive the task.
[[nodiscard]] QCoro::Task<std::optional<QLocale>> loadSavedLocale(LocalePreferences& preferences,
                                                                  LocaleSecureStore& secureStore);

// Saves a language the user has just switched to. The caller changes the app's language first;
// a failed write is logged and the language stays switched for this run.
void saveLocaleChoice(LocalePreferences& preferences, const QLocale& locale);

}  // namespace corvel
