/*
 * Checks the choice between Vietnamese and English texts and how a widget finds its language. The
 * first tests call the plain functions: lookup by locale and parsing of a language code. The
 * others build small widget trees, set a scope on one widget and ask for the language of views
 * below it; the nearest scope above a view decides, a later change of the scope is followed, and a
 * view without a scope gets a std::logic_error.
 */
#include "app/core/l10n/app_localizations.h"
#include "tests/support/test_main.h"

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace corvel;

namespace {

// Counts the locale changes Qt delivers to a widget.
class LocaleWatcher : public QWidget {
 public:
  using QWidget::QWidget;
  int changes = 0;

 protected:
  // Passes the event on after counting, so QWidget's own handling still takes place.
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::LocaleChange) ++changes;
    QWidget::changeEvent(event);
  }
};

}  // namespace

class AppLocalizationsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void lookupPicksTheLanguage_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("name");
    QTest::newRow("vi") << QLocale(QLocale::Vietnamese) << "vi";
    QTest::newRow("en") << QLocale(QLocale::English) << "en";
    QTest::newRow("en_GB counts by language") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "en";
  }
  void lookupPicksTheLanguage() {
    QFETCH(QLocale, locale);
    QFETCH(QString, name);
    const AppLocalizations& l10n = lookupAppLocalizations(locale);
    QCOMPARE(l10n.localeName(), name);
    QCOMPARE(dynamic_cast<const AppLocalizationsVi*>(&l10n) != nullptr, name == "vi");
    // This pair is Vietnamese first, English second; localizedText takes its two texts the other
    // way round.
    QCOMPARE(l10n.text({"Thử lại", "Retry"}), name == "vi" ? QStringLiteral("Thử lại") : "Retry");
  }

  // Caught by hand because the message is checked as well: it must name the refused locale, quotes
  // included.
  void lookupRejectsOtherLanguages() {
    try {
      lookupAppLocalizations(QLocale(QLocale::French, QLocale::France));
      QFAIL("no failure");
    } catch (const std::logic_error& e) {
      const QString message = QString::fromUtf8(e.what());
      QVERIFY2(message.startsWith("AppLocalizations.delegate failed to load unsupported locale"), e.what());
      QVERIFY2(message.contains("\"fr_FR\""), e.what());
    }
    QVERIFY(!AppLocalizationsDelegate::isSupported(QLocale(QLocale::French)));
    QVERIFY(AppLocalizationsDelegate::isSupported(QLocale(QLocale::Vietnamese)));
  }

  void parseAppLocaleKnowsTwoCodes_data() {
    QTest::addColumn<QString>("text");      // a null text stands for no value
    QTest::addColumn<QString>("language");  // empty: none
    QTest::newRow("vi") << "vi"
                        << "vi";
    QTest::newRow("en") << "en"
                        << "en";
    QTest::newRow("fr") << "fr"
                        << "";
    // The code must match exactly. lookupAppLocalizations is wider: it goes by language and takes
    // en_GB.
    QTest::newRow("with territory") << "en_US"
                                    << "";
    QTest::newRow("upper case") << "VI"
                                << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no value") << QString() << "";
  }
  void parseAppLocaleKnowsTwoCodes() {
    QFETCH(QString, text);
    QFETCH(QString, language);
    // isNull, not isEmpty: the "empty" row must reach the parser as an empty text, and only "no
    // value" as nullopt.
    const std::optional<QLocale> locale = parseAppLocale(text.isNull() ? std::nullopt : std::optional<QString>(text));
    QCOMPARE(locale.has_value(), !language.isEmpty());
    if (locale) QCOMPARE(QLocale::languageToCode(locale->language()), language);
  }

  // The dialog and the label are the hard cases: Qt does not hand a parent's locale down to a
  // window by default, and the label has a locale of its own. Reading QWidget::locale() would
  // therefore not be enough to find the scope.
  void viewsInsideTheScopeShareItsLanguage() {
    QWidget root;
    setLocalizationScope(&root, QLocale(QLocale::English));
    auto* child = new LocaleWatcher(new QWidget(&root));
    auto* dialog = new QDialog(&root);
    auto* ownNumbers = new QLabel(&root);
    ownNumbers->setLocale(QLocale::c());

    for (const QWidget* view : {static_cast<const QWidget*>(&root), static_cast<const QWidget*>(child),
                                static_cast<const QWidget*>(dialog), static_cast<const QWidget*>(ownNumbers)}) {
      QCOMPARE(l10nOf(view).localeName(), "en");
    }

    setLocalizationScope(&root, QLocale(QLocale::Vietnamese));
    // The watcher was made after the first scope was set, so only the switch to Vietnamese counts,
    // and it must arrive once although the widget sits two levels below root.
    QCOMPARE(child->changes, 1);
    QCOMPARE(l10nOf(child).localeName(), "vi");
    QCOMPARE(l10nOf(dialog).localeName(), "vi");
    QCOMPARE(l10nOf(ownNumbers).localeName(), "vi");
  }

  void innerScopeOverridesOuter() {
    QWidget root;
    setLocalizationScope(&root, QLocale(QLocale::Vietnamese));
    auto* inner = new QWidget(&root);
    setLocalizationScope(inner, QLocale(QLocale::English));
    // The widgets made in these calls belong to their parents and go when root does.
    QCOMPARE(l10nOf(new QWidget(inner)).localeName(), "en");
    QCOMPARE(l10nOf(new QWidget(&root)).localeName(), "vi");
  }

  // No default language is assumed: a lone widget, its child and a null pointer are refused alike.
  void viewsOutsideAnyScopeFail() {
    QWidget loose;
    auto* child = new QWidget(&loose);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, l10nOf(&loose));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, l10nOf(child));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, l10nOf(nullptr));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, localizedText(child, "Open", "Mở"));
  }

  // The locale has to be checked before the scope is touched, or root would lose its English here.
  void scopeRejectsOtherLanguagesUnchanged() {
    QWidget root;
    setLocalizationScope(&root, QLocale(QLocale::English));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, setLocalizationScope(&root, QLocale(QLocale::German)));
    QCOMPARE(l10nOf(&root).localeName(), "en");
  }

  // The scope is looked up at each call: the view is older than the scope, and the same view gives
  // "Mở" and then "Open".
  void localizedTextTakesEnglishFirst() {
    QWidget root;
    auto* view = new QWidget(&root);
    setLocalizationScope(&root, QLocale(QLocale::Vietnamese));
    QCOMPARE(localizedText(view, "Open", "Mở"), QStringLiteral("Mở"));
    setLocalizationScope(&root, QLocale(QLocale::English));
    QCOMPARE(localizedText(view, "Open", "Mở"), QStringLiteral("Open"));
  }
};
CORVEL_TEST(AppLocalizationsTest);

#include "tst_app_localizations.moc"
