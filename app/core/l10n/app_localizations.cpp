/*
 * Maps a locale to one of two static text objects and finds the one for a widget by walking up its
 * parents. setLocalizationScope marks a root and stores the language as its locale; l10nOf stops
 * at the nearest marked widget and reads that locale on each call, so a switch shows at the next
 * lookup.
 */
#include "app/core/l10n/app_localizations.h"

#include <QWidget>
#include <stdexcept>

namespace corvel {
namespace {

// Dynamic property that marks a widget as a localization scope.
constexpr char scopeProperty[] = "corvelLocalizationScope";

}  // namespace

QString languageCode(const QLocale& locale) { return QLocale::languageToCode(locale.language()); }

const AppLocalizations& lookupAppLocalizations(const QLocale& locale) {
  static const AppLocalizationsEn en;
  static const AppLocalizationsVi vi;
  const QString code = languageCode(locale);
  if (code == QLatin1String("en")) return en;
  if (code == QLatin1String("vi")) return vi;
  throw std::logic_error("AppLocalizations.delegate failed to load unsupported locale \"" +
                         locale.name().toStdString() + "\".");
}

bool AppLocalizationsDelegate::isSupported(const QLocale& locale) {
  const QString code = languageCode(locale);
  return code == QLatin1String("en") || code == QLatin1String("vi");
}

std::optional<QLocale> parseAppLocale(const std::optional<QString>& text) {
  // An absent text equals neither code and falls through to none.
  if (text == QLatin1String("vi")) return QLocale(QLocale::Vietnamese);
  if (text == QLatin1String("en")) return QLocale(QLocale::English);
  return std::nullopt;
}

void setLocalizationScope(QWidget* root, const QLocale& locale) {
  if (!root) throw std::logic_error("setLocalizationScope: no root view");
  lookupAppLocalizations(locale);  // rejects an unsupported language before anything changes
  // The mark goes on first: setLocale sends LocaleChange before it returns, and handlers that call
  // l10nOf must already find the scope.
  root->setProperty(scopeProperty, true);
  root->setLocale(locale);
}

const AppLocalizations& l10nOf(const QWidget* view) {
  // Starts at the view itself, so the root belongs to its own scope; a null view goes straight to
  // the throw.
  for (const QWidget* w = view; w; w = w->parentWidget()) {
    if (w->property(scopeProperty).toBool()) return lookupAppLocalizations(w->locale());
  }
  throw std::logic_error(std::string("l10nOf: the view is outside the app's localization scope (") +
                         (view ? view->metaObject()->className() : "no view") + ")");
}

QString localizedText(const QWidget* view, const QString& en, const QString& vi) {
  return l10nOf(view).isVietnamese() ? vi : en;
}

}  // namespace corvel
