#include "app/core/l10n/app_localizations.h"

#include <QLocale>
#include <QWidget>

namespace corvel {

const AppLocalizations& l10nOf(const QWidget* view) {
  static const AppLocalizationsVi vi;
  static const AppLocalizationsEn en;
  const QLocale locale = view ? view->locale() : QLocale();
  return locale.language() == QLocale::English ? static_cast<const AppLocalizations&>(en)
                                               : static_cast<const AppLocalizations&>(vi);
}

}  // namespace corvel
