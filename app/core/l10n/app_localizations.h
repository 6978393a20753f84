#pragma once
// The app's text object: every user-facing text is a Vietnamese/English pair, picked by language.
//
// Each feature keeps its own texts beside its code, as pairs or as small accessors:
//   namespace corvel::ui::texts {
//   inline constexpr TextPair retry{"Thử lại", "Retry"};
//   inline QString minutesLeft(const AppLocalizations& l, int n) {
//     return l.text({"Còn %1 phút", "%1 min left"}).arg(n);
//   }
//   }
//   label->setText(l10nOf(this).text(ui::texts::retry));
//
// The localization scope. The root view marks itself with setLocalizationScope(); every widget
// below it (children, and dialogs or menus created with a parent inside it) is in the scope and
// l10nOf() gives them the scope's text object. A widget with no scope among itself and its
// ancestors is outside the app: l10nOf() throws std::logic_error there. Build texts once a
// widget has its parent (construct it with one), and again on QEvent::LocaleChange, which Qt
// sends to every widget below the scope when its language changes. The language is the scope's;
// a widget that sets its own QLocale (say, for number input) keeps the scope's texts.

#include <QLocale>
#include <QString>
#include <optional>

class QWidget;

namespace corvel {

// A compiled-in text in both languages (UTF-8 literals).
struct TextPair {
  const char* vi;
  const char* en;
};

class AppLocalizations {
 public:
  virtual ~AppLocalizations() = default;

  // "vi" or "en".
  virtual QString localeName() const = 0;
  bool isVietnamese() const { return localeName() == QLatin1String("vi"); }

  // The text of a pair in this object's language.
  QString text(const TextPair& pair) const { return QString::fromUtf8(isVietnamese() ? pair.vi : pair.en); }
};

class AppLocalizationsVi final : public AppLocalizations {
 public:
  QString localeName() const override { return QStringLiteral("vi"); }
};

class AppLocalizationsEn final : public AppLocalizations {
 public:
  QString localeName() const override { return QStringLiteral("en"); }
};

// The ISO code of the locale's language: "vi", "en", …
QString languageCode(const QLocale& locale);

// The text object of a locale: English for language "en", Vietnamese for "vi". Any other language
// throws std::logic_error ("AppLocalizations.delegate failed to load unsupported locale "…"").
// The objects hold no state and live for the whole process.
const AppLocalizations& lookupAppLocalizations(const QLocale& locale);

// How the root's scope loads its text object: only "vi" and "en" are supported, the load is
// synchronous and never needs redoing.
struct AppLocalizationsDelegate {
  static bool isSupported(const QLocale& locale);
  static const AppLocalizations& load(const QLocale& locale) { return lookupAppLocalizations(locale); }
  static bool shouldReload() { return false; }
};

// "vi" gives the Vietnamese locale, "en" the English one, anything else none.
std::optional<QLocale> parseAppLocale(const std::optional<QString>& text);

// Makes `root` a localization scope in the language of `locale` (throws std::logic_error for a
// language other than "vi" and "en"). Calling it again switches the language of the scope.
void setLocalizationScope(QWidget* root, const QLocale& locale);

// The text object of the scope that holds `view` (see above); throws outside any scope.
const AppLocalizations& l10nOf(const QWidget* view);

// One of two inline literals: `vi` when the view's language is Vietnamese, else `en`.
QString localizedText(const QWidget* view, const QString& en, const QString& vi);

}  // namespace corvel
