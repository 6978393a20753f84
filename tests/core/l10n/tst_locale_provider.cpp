/*
 * Checks the provider that holds the app's language, from its start value through a switch to the
 * saved copy. The provider tests build a container, override the initial locale or the preferences
 * in it, and then read the provider or call setLocale on its notifier. A switch is heard by
 * listeners first and written afterwards, so a failed write does not undo it. The last test leaves
 * the container out and loads the saved language through the adapters of the two platform stores.
 */
#include "app/core/l10n/locale_provider.h"
#include "app/core/l10n/platform_locale_stores.h"
#include "app/core/l10n/saved_locale.h"
#include "platform/reactive/provider_container.h"
#include "platform/storage/in_memory_preferences.h"
#include "platform/storage/in_memory_secure_store.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QRegularExpression>
#include <QTest>
#include <stdexcept>

using namespace corvel;

namespace {

// Reads as empty and refuses writes, which leads setLocale into its failure path; "disk full"
// comes back in the expected debug line.
class FailingPreferences final : public LocalePreferences {
 public:
  std::optional<QString> getString(const QString&) const override { return std::nullopt; }
  void setString(const QString&, const QString&) override { throw std::runtime_error("disk full"); }
  void remove(const QString&) override {}
};

}  // namespace

class LocaleProviderTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void startsFromTheInitialLocale_data() {
    QTest::addColumn<std::optional<QLocale>>("initial");
    QTest::newRow("nothing saved") << std::optional<QLocale>();
    QTest::newRow("english saved") << std::optional<QLocale>(QLocale(QLocale::English));
  }
  void startsFromTheInitialLocale() {
    QFETCH(std::optional<QLocale>, initial);
    platform::ProviderContainer container({initialLocaleProvider.overrideWithValue(initial)});
    QCOMPARE(container.read(initialLocaleProvider), initial);
    QCOMPARE(container.read(localeProvider), initial);
    // With nothing saved the provider itself stays none. Vietnamese comes in only through
    // appLocaleOrDefault, so "no choice yet" can still be told from a choice of Vietnamese.
    QCOMPARE(appLocaleOrDefault(container.read(localeProvider)).language(),
             initial ? QLocale::English : QLocale::Vietnamese);
  }

  void initialLocaleIsNoneWithoutOverride() {
    platform::ProviderContainer container;
    QCOMPARE(container.read(initialLocaleProvider), std::nullopt);
    QCOMPARE(container.read(localeProvider), std::nullopt);
  }

  void setLocaleSwitchesFirstThenSaves() {
    platform::InMemoryPreferences store;
    PlatformLocalePreferences preferences(store);
    platform::ProviderContainer container({localePreferencesProvider.overrideWithValue(&preferences)});
    // Holds what the store contained at the moment of each notice, which makes the order of
    // switching and saving visible.
    QList<std::optional<QString>> savedWhenHeard;
    auto subscription = container.listen(localeProvider, [&](const auto&, const std::optional<QLocale>& next) {
      // On failure this leaves the lambda only; nothing is recorded then, so the checks on
      // savedWhenHeard fail as well.
      QVERIFY(next.has_value());
      savedWhenHeard << store.get(QString::fromLatin1(savedLocaleKey));
    });

    // The territory is dropped: en_GB is held as plain English and written as "en". Because of
    // that, plain English further down counts as the same language.
    container.notifier(localeProvider).setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCOMPARE(container.read(localeProvider), std::optional<QLocale>(QLocale(QLocale::English)));
    // The key is spelled out here, so a change of savedLocaleKey, which would orphan languages
    // already saved, fails the test.
    QCOMPARE(store.get("app_locale"), std::optional<QString>("en"));
    // The views heard of the new language before it was written.
    QCOMPARE(savedWhenHeard, QList<std::optional<QString>>{std::nullopt});

    container.notifier(localeProvider).setLocale(QLocale(QLocale::English));
    QCOMPARE(savedWhenHeard.size(), 1);  // the same language again changes nothing visible

    // The second notice: English was the first, and repeating it added none.
    container.notifier(localeProvider).setLocale(QLocale(QLocale::Vietnamese));
    QCOMPARE(store.get("app_locale"), std::optional<QString>("vi"));
    QCOMPARE(savedWhenHeard.size(), 2);
  }

  // The exception of the store must not leave setLocale; it ends as a debug line and the new
  // language stays.
  void aFailedSaveKeepsTheSwitch() {
    FailingPreferences preferences;
    platform::ProviderContainer container(
        {localePreferencesProvider.overrideWithValue(static_cast<LocalePreferences*>(&preferences))});
    // Has to be set before the call that logs. Qt Test also fails the test if the message never
    // comes, so this checks the line and does not merely hide it.
    QTest::ignoreMessage(QtDebugMsg, "[locale] không lưu được lựa chọn ngôn ngữ: disk full");
    container.notifier(localeProvider).setLocale(QLocale(QLocale::English));
    QCOMPARE(container.read(localeProvider), std::optional<QLocale>(QLocale(QLocale::English)));
  }

  // The refusal must come before both the switch and the save: English is still held and the store
  // has no key at all.
  void anUnsupportedLanguageChangesNothing() {
    platform::InMemoryPreferences store;
    PlatformLocalePreferences preferences(store);
    platform::ProviderContainer container(
        {initialLocaleProvider.overrideWithValue(std::optional<QLocale>(QLocale(QLocale::English))),
         localePreferencesProvider.overrideWithValue(static_cast<LocalePreferences*>(&preferences))});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, container.notifier(localeProvider).setLocale(QLocale(QLocale::French)));
    QCOMPARE(container.read(localeProvider), std::optional<QLocale>(QLocale(QLocale::English)));
    QVERIFY(store.keys().isEmpty());
  }

  // The saved language read through the platform's two stores.
  void loadsThroughThePlatformStores_data() {
    QTest::addColumn<QString>("preference");
    QTest::addColumn<QString>("secureCopy");
    QTest::addColumn<bool>("secureFails");
    QTest::addColumn<QString>("expected");
    // Empty means unchanged: the test then compares with the value of the preference column.
    QTest::addColumn<QString>("preferenceAfter");
    QTest::addColumn<bool>("secureCopyLeft");
    QTest::newRow("preference") << "en"
                                << "" << false << "en"
                                << "en" << false;
    // A language found only in the secure store is moved: written to the preferences, then gone
    // from the old place.
    QTest::newRow("moved from the secure store") << ""
                                                 << "en" << false << "en"
                                                 << "en" << false;
    // "fr" counts as nothing saved, so the secure copy is used and overwrites it.
    QTest::newRow("other value, secure copy") << "fr"
                                              << "vi" << false << "vi"
                                              << "vi" << false;
    QTest::newRow("nothing") << ""
                             << "" << false << ""
                             << "" << false;
    // The failure is logged and gives no language; the copy in the secure store stays where it is.
    QTest::newRow("secure store fails") << ""
                                        << "en" << true << ""
                                        << "" << true;
  }
  void loadsThroughThePlatformStores() {
    QFETCH(QString, preference);
    QFETCH(QString, secureCopy);
    QFETCH(bool, secureFails);
    QFETCH(QString, expected);
    QFETCH(QString, preferenceAfter);
    QFETCH(bool, secureCopyLeft);

    platform::InMemoryPreferences preferenceStore;
    // An empty column means no entry, so the key is not set at all instead of holding an empty
    // text.
    if (!preference.isEmpty()) preferenceStore.set("app_locale", preference);
    platform::InMemorySecureStore secure;
    if (!secureCopy.isEmpty()) secure.setEntries({{"app_locale", secureCopy}});
    secure.setUnavailable(secureFails);
    PlatformLocalePreferences preferences(preferenceStore);
    PlatformLocaleSecureStore secureStore(secure);

    if (secureFails) {
      // The part after the colon is the store's own reason and is left open. The brackets are
      // escaped because this is a pattern.
      QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\\[locale\\] không đọc được chỗ cũ \\(bỏ qua\\): .+"));
    }
    const std::optional<QLocale> loaded = test::runTask(loadSavedLocale(preferences, secureStore));
    QCOMPARE(loaded ? QLocale::languageToCode(loaded->language()) : QString(), expected);
    QCOMPARE(preferenceStore.get("app_locale").value_or(QString()),
             preferenceAfter.isEmpty() ? preference : preferenceAfter);
    QCOMPARE(secure.entries().contains("app_locale"), secureCopyLeft);
  }
};
CORVEL_TEST(LocaleProviderTest);

#include "tst_locale_provider.moc"
