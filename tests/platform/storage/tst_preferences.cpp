/*
 * Holds the in-memory and the settings-file implementation of Preferences to the same behaviour:
 * text comes back unchanged, keys are listed in sorted order and removal touches just the named
 * key. Data rows carry an implementation name, which make() turns into an object. Settings objects
 * made within one row share a file, so a second one shows what the first really stored.
 */
#include "platform/storage/in_memory_preferences.h"
#include "platform/storage/settings_preferences.h"
#include "tests/support/test_main.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace corvel::platform;

class PreferencesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // QtTest calls this before every data row, so a settings row starts without a file left by the
  // row before.
  void init() {
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
  }

  void keepsTextValuesAsTheyAre_data() {
    QTest::addColumn<QString>("implementation");
    QTest::addColumn<QString>("value");
    // Commas, a leading @, quotes, semicolons and line ends can have a meaning of their own in
    // INI-style files, and numbers or booleans could be converted on the way. The variant-like
    // value holds backslashes and digits as text, not null bytes.
    const QList<std::pair<const char*, QString>> values{{"plain", QStringLiteral("vi")},
                                                        {"empty", QString()},
                                                        {"list-like", QStringLiteral("a, b,c")},
                                                        {"variant-like", QStringLiteral("@Variant(\\0\\0\\0\\x7f)")},
                                                        {"number-like", QStringLiteral("12000.0")},
                                                        {"boolean-like", QStringLiteral("true")},
                                                        {"spaces around", QStringLiteral("  x  ")},
                                                        {"quotes and semicolons", QStringLiteral("\"a\";b=c")},
                                                        {"lines", QStringLiteral("one\ntwo\r\n")},
                                                        {"Vietnamese", QStringLiteral("Thoát hẳn")},
                                                        {"JSON", QStringLiteral(R"({"code":"A1","hidden":[1,2]})")}};
    // Two implementations times 11 values give 22 rows, named like "settings: empty".
    for (const char* implementation : {"memory", "settings"}) {
      for (const auto& [name, value] : values) {
        QTest::addRow("%s: %s", implementation, name) << QString::fromLatin1(implementation) << value;
      }
    }
  }
  void keepsTextValuesAsTheyAre() {
    QFETCH(QString, implementation);
    QFETCH(QString, value);
    auto preferences = make(implementation);
    preferences->set("tai_khoan_da_nho", value);
    // For the empty row this also proves that the key exists, because an absent key would give
    // nullopt.
    QCOMPARE(preferences->get("tai_khoan_da_nho"), std::optional<QString>(value));
    if (implementation == "settings") {  // and so does the file
      QCOMPARE(make(implementation)->get("tai_khoan_da_nho"), std::optional<QString>(value));
    }
  }

  void listsAndRemovesKeys_data() {
    QTest::addColumn<QString>("implementation");
    QTest::newRow("memory") << "memory";
    QTest::newRow("settings") << "settings";
  }
  void listsAndRemovesKeys() {
    QFETCH(QString, implementation);
    auto preferences = make(implementation);
    QCOMPARE(preferences->get("app_locale"), std::nullopt);
    QVERIFY(preferences->keys().isEmpty());

    preferences->set("corvel_da_cai", "1");
    preferences->set("app_locale", "en");
    preferences->set("corvel_desk_ma_may", "M-01");
    // Sorted, although corvel_da_cai was set before app_locale.
    QCOMPARE(preferences->keys(), (QStringList{"app_locale", "corvel_da_cai", "corvel_desk_ma_may"}));

    preferences->remove("corvel_da_cai");
    // Removing an unknown key is no error and leaves the list alone.
    preferences->remove("not_there");
    preferences->remove(QString());  // removes nothing, least of all everything
    QCOMPARE(preferences->keys(), (QStringList{"app_locale", "corvel_desk_ma_may"}));
    QCOMPARE(preferences->get("corvel_da_cai"), std::nullopt);
    if (implementation == "settings") {
      QCOMPARE(make(implementation)->keys(), (QStringList{"app_locale", "corvel_desk_ma_may"}));
    }
  }

 private:
  // "memory" gives a new, empty store on each call, so reopening makes sense just for "settings",
  // where each call opens the same path.
  std::unique_ptr<Preferences> make(const QString& implementation) {
    if (implementation == "memory") return std::make_unique<InMemoryPreferences>();
    return std::make_unique<SettingsPreferences>(directory_->filePath("preferences.ini"));
  }

  // Owns the folder of preferences.ini; QTemporaryDir deletes it from disk when destroyed or
  // replaced.
  std::unique_ptr<QTemporaryDir> directory_;
};
CORVEL_TEST(PreferencesTest);

#include "tst_preferences.moc"
