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

#include <QString>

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
  QString text(const TextPair& pair) const {
    return QString::fromUtf8(isVietnamese() ? pair.vi : pair.en);
  }
};

class AppLocalizationsVi final : public AppLocalizations {
 public:
  QString localeName() const override { return QStringLiteral("vi"); }
};

class AppLocalizationsEn final : public AppLocalizations {
 public:
  QString localeName() const override { return QStringLiteral("en"); }
};

// The text object of a view: the language of the view's locale, which widgets inherit from the
// root view (the app's localization scope).
const AppLocalizations& l10nOf(const QWidget* view);

}  // namespace corvel
