/*
 * Checks loading and saving of the chosen language against two scripted stores, the preferences
 * and the older secure store. Both fakes note calls in one shared list, so a test sees the order
 * of steps across the two stores as well as the values left behind. The loader is a coroutine: a
 * helper awaits it and puts its language or error text into a struct, and the test lets the event
 * loop turn until the done flag is set. Flags in the fakes make single calls fail.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/saved_locale.h"
#include "tests/support/test_main.h"

#include <QCoroTimer>
#include <QRegularExpression>
#include <QTest>
#include <chrono>
#include <stdexcept>

using namespace corvel;

namespace {

// Reads are not logged, so a language found in the preferences leaves the log empty. The log
// belongs to the test and must outlive the fake.
class FakePreferences : public LocalePreferences {
 public:
  explicit FakePreferences(QStringList* log) : log_(log) {}
  QMap<QString, QString> values;
  bool failRead = false;
  bool failWrite = false;

  std::optional<QString> getString(const QString& key) const override {
    if (failRead) throw std::runtime_error("preferences cannot be opened");
    if (!values.contains(key)) return std::nullopt;
    return values.value(key);
  }
  void setString(const QString& key, const QString& value) override {
    *log_ << "prefs.set " + key + "=" + value;
    // Thrown after logging and before storing: a failed write shows among the calls, and the old
    // value stays.
    if (failWrite) throw std::runtime_error("disk full");
    values.insert(key, value);
  }
  void remove(const QString& key) override { values.remove(key); }

 private:
  QStringList* log_;
};

// Answers on a later turn of the event loop, as the platform store does.
class FakeSecureStore : public LocaleSecureStore {
 public:
  explicit FakeSecureStore(QStringList* log) : log_(log) {}
  QMap<QString, QString> values;
  QString failing;  // "read" or "remove": that call throws

  // The key is taken by value because the coroutine is suspended before it uses it; a reference to
  // a temporary of the caller could be dangling by then.
  QCoro::Task<std::optional<QString>> read(QString key) override {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    *log_ << "secure.read " + key;
    if (failing == "read") throw SecureStoreUnavailable("keychain locked");
    if (!values.contains(key)) co_return std::nullopt;
    co_return values.value(key);
  }
  // Not logged: a write to the secure store would show only in values.
  QCoro::Task<> write(QString key, QString value) override {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    values.insert(key, value);
  }
  QCoro::Task<> remove(QString key) override {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    *log_ << "secure.remove " + key;
    // Throws before the removal, so the old copy is still there afterwards.
    if (failing == "remove") throw SecureStoreUnavailable("keychain locked");
    values.remove(key);
  }

 private:
  QStringList* log_;
};

// Filled through a pointer while the coroutine runs, so it has to live until done is set.
struct Outcome {
  bool done = false;
  std::optional<QLocale> locale;
  QString error;
};

// Turns an exception into a text, since one thrown inside the coroutine would not reach the test
// body by itself.
QCoro::Task<> settle(QCoro::Task<std::optional<QLocale>> task, Outcome* out) {
  try {
    out->locale = co_await std::move(task);
  } catch (const std::exception& e) {
    out->error = QString::fromUtf8(e.what());
  }
  // Set last and outside the try, so it holds after success and failure alike; otherwise a failed
  // load would keep the test waiting until its timeout.
  out->done = true;
}

QString languageOf(const std::optional<QLocale>& locale) {
  return locale ? QLocale::languageToCode(locale->language()) : QString();
}

// Tests for null, not for empty: a null text leaves the key absent, while "" would be stored as a
// value.
void setOrDrop(QMap<QString, QString>& map, const QString& value) {
  if (!value.isNull()) map.insert("app_locale", value);
}

// Escaped because the lines contain brackets and parentheses, which a pattern would read as
// syntax.
void expectDebugLine(const QString& line) {
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^" + QRegularExpression::escape(line) + "$"));
}

}  // namespace

class SavedLocaleTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // A null text stands for an absent key.
  void loadSavedLocale_data() {
    QTest::addColumn<QString>("preference");
    QTest::addColumn<QString>("oldCopy");
    QTest::addColumn<QString>("failing");   // "read", "remove", "prefs.set" or ""
    QTest::addColumn<QString>("language");  // empty: none
    QTest::addColumn<QString>("preferenceAfter");
    QTest::addColumn<QString>("oldCopyAfter");
    QTest::addColumn<QStringList>("calls");

    // Null, unlike "": in the two "After" columns it demands that the key is gone.
    const QString none;
    // A usable preference ends the search. The secure store is not even asked, so its differing
    // "vi" stays.
    QTest::newRow("saved") << "en"
                           << "vi"
                           << ""
                           << "en"
                           << "en"
                           << "vi" << QStringList{};
    // The order matters: the new copy is written before the old one is removed, so a failure in
    // between cannot lose the language.
    QTest::newRow("moved from the old copy")
        << none << "en"
        << ""
        << "en"
        << "en" << none << QStringList{"secure.read app_locale", "prefs.set app_locale=en", "secure.remove app_locale"};
    QTest::newRow("fr treated as absent")
        << "fr"
        << "vi"
        << ""
        << "vi"
        << "vi" << none << QStringList{"secure.read app_locale", "prefs.set app_locale=vi", "secure.remove app_locale"};
    // Neither value is usable, so nothing is written or removed.
    QTest::newRow("fr in both") << "fr"
                                << "fr"
                                << ""
                                << ""
                                << "fr"
                                << "fr" << QStringList{"secure.read app_locale"};
    QTest::newRow("nothing") << none << none << ""
                             << "" << none << none << QStringList{"secure.read app_locale"};
    QTest::newRow("secure store unavailable") << none << "en"
                                              << "read"
                                              << "" << none << "en" << QStringList{"secure.read app_locale"};
    // "en" was read, yet the load gives none because the move did not finish. The old copy is not
    // removed, so a later load can try again.
    QTest::newRow("preference write fails")
        << none << "en"
        << "prefs.set"
        << "" << none << "en" << QStringList{"secure.read app_locale", "prefs.set app_locale=en"};
    // The write was already done when the removal failed. This load still gives none, but "en" is
    // now in both stores and the next load finds it in the preferences.
    QTest::newRow("old copy cannot be deleted")
        << none << "en"
        << "remove"
        << ""
        << "en"
        << "en" << QStringList{"secure.read app_locale", "prefs.set app_locale=en", "secure.remove app_locale"};
  }
  void loadSavedLocale() {
    QFETCH(QString, preference);
    QFETCH(QString, oldCopy);
    QFETCH(QString, failing);
    QFETCH(QString, language);
    QFETCH(QString, preferenceAfter);
    QFETCH(QString, oldCopyAfter);
    QFETCH(QStringList, calls);

    QStringList log;
    FakePreferences preferences(&log);
    FakeSecureStore secureStore(&log);
    setOrDrop(preferences.values, preference);
    setOrDrop(secureStore.values, oldCopy);
    preferences.failWrite = failing == "prefs.set";
    // "prefs.set" matches neither name the secure store looks for, so in that row only the
    // preferences fail.
    secureStore.failing = failing;
    if (failing == "prefs.set") {
      expectDebugLine(QStringLiteral("[locale] không đọc được chỗ cũ (bỏ qua): disk full"));
    } else if (!failing.isEmpty()) {
      expectDebugLine(QStringLiteral("[locale] không đọc được chỗ cũ (bỏ qua): keychain locked"));
    }

    Outcome outcome;
    // Qualified because the slot of the same name hides the free function; the same holds in
    // saveLocaleChoice.
    auto running = settle(corvel::loadSavedLocale(preferences, secureStore), &outcome);
    // Turns the event loop while it waits; the timers in the secure store fire only then.
    QTRY_VERIFY(outcome.done);

    QCOMPARE(outcome.error, QString());
    QCOMPARE(languageOf(outcome.locale), language);
    QCOMPARE(preferences.values.value("app_locale"), preferenceAfter);
    // Asked separately because a null and an empty QString compare as equal, so the value alone
    // cannot show that the key is absent.
    QCOMPARE(preferences.values.contains("app_locale"), !preferenceAfter.isNull());
    QCOMPARE(secureStore.values.value("app_locale"), oldCopyAfter);
    QCOMPARE(secureStore.values.contains("app_locale"), !oldCopyAfter.isNull());
    QCOMPARE(log, calls);
  }

  void secondStartReadsThePreference() {
    QStringList log;
    FakePreferences preferences(&log);
    FakeSecureStore secureStore(&log);
    secureStore.values.insert("app_locale", "en");
    // The stores live outside the loop and so carry over from one start to the next: the first
    // moves "en" to the preferences, the second finds it there.
    for (int start = 0; start < 2; ++start) {
      Outcome outcome;
      auto running = settle(corvel::loadSavedLocale(preferences, secureStore), &outcome);
      QTRY_VERIFY(outcome.done);
      QCOMPARE(languageOf(outcome.locale), "en");
    }
    QCOMPARE(log.count("secure.read app_locale"), 1);
  }

  // Unlike a failing secure store, which is logged and passed over, unreadable preferences make
  // the load itself throw, before the secure store is asked.
  void unreadablePreferencesReachTheCaller() {
    QStringList log;
    FakePreferences preferences(&log);
    FakeSecureStore secureStore(&log);
    preferences.failRead = true;
    Outcome outcome;
    auto running = settle(corvel::loadSavedLocale(preferences, secureStore), &outcome);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.error, "preferences cannot be opened");
    QVERIFY(log.isEmpty());
  }

  void saveLocaleChoice_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("failWrite");
    QTest::addColumn<QString>("stored");
    QTest::newRow("en") << QLocale(QLocale::English) << false << "en";
    QTest::newRow("vi") << QLocale(QLocale::Vietnamese) << false << "vi";
    QTest::newRow("write fails") << QLocale(QLocale::English) << true << "vi";
  }
  // Starts from a saved "vi", so a failed write can be seen to leave the earlier choice in place.
  // The failure is logged and does not reach the caller.
  void saveLocaleChoice() {
    QFETCH(QLocale, locale);
    QFETCH(bool, failWrite);
    QFETCH(QString, stored);
    QStringList log;
    FakePreferences preferences(&log);
    preferences.values.insert("app_locale", "vi");
    preferences.failWrite = failWrite;
    if (failWrite) {
      expectDebugLine(QStringLiteral("[locale] không lưu được lựa chọn ngôn ngữ: disk full"));
    }
    corvel::saveLocaleChoice(preferences, locale);
    QCOMPARE(preferences.values.value("app_locale"), stored);
  }
};
CORVEL_TEST(SavedLocaleTest);

#include "tst_saved_locale.moc"
