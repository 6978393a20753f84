/*
 * Checks how TokenStore saves, reads, moves and clears the access and refresh tokens, and how it
 * judges expiry. Each test builds its own secure store and preferences, puts a Launch over them,
 * calls the token store, then inspects the returned values, the entries left behind and often the
 * exact log of store operations. A second Launch over the same two stores plays an app restart,
 * since only the stores carry over. Calls that may run to their end go through runTask, while keep
 * starts a call and leaves it pending so that two calls can overlap. Those tests set answerLater
 * on the secure store and depend on the order in which the calls are started.
 */
#include "app/auth/token_store.h"
#include "platform/storage/in_memory_preferences.h"
#include "tests/auth/jwt_for_tests.h"
#include "tests/auth/scripted_secure_store.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <memory>
#include <stdexcept>

using namespace corvel;
using corvel::test::jwtWithPayload;
using corvel::test::runTask;
using corvel::test::ScriptedSecureStore;
using Operation = platform::SecureStoreOperation;
using namespace std::chrono_literals;

namespace {

using StringMap = QMap<QString, QString>;

// Fixed, so claims can be written as exact offsets from it and the expiry rows can test to the
// second.
const QDateTime deviceNow = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

// Builds the JSON by hand. The sub claim comes first, so each later part can bring its own leading
// comma. The extra argument is raw JSON members without that comma: jwtAt({}, 5, "\"n\":1") gives
// {"sub":"staff-1","exp":5,"n":1}. A time left out is absent from the payload, not null or zero.
QString jwtAt(std::optional<qint64> issuedAt, std::optional<qint64> expiresAt, const QByteArray& extra = {}) {
  QByteArray payload = "{\"sub\":\"staff-1\"";
  if (issuedAt) payload += ",\"iat\":" + QByteArray::number(*issuedAt);
  if (expiresAt) payload += ",\"exp\":" + QByteArray::number(*expiresAt);
  if (!extra.isEmpty()) payload += "," + extra;
  payload += "}";
  return jwtWithPayload(payload);
}

// One launch of the app: a token store over the given stores, with a device clock that stands still.
struct Launch {
  // Only store is named in the initializer list; clock gets its value from its own default
  // initializer before that. The secure store and the preferences belong to the test and must
  // outlive the launch.
  Launch(ScriptedSecureStore& secure, platform::InMemoryPreferences& preferences)
      : store(std::make_unique<TokenStore>(secure, preferences, clock)) {}
  // Must stay declared above store: members are built in declaration order, and the constructor
  // hands clock to the token store. It also means the clock is destroyed after the store.
  platform::ManualClock clock{deviceNow};
  std::unique_ptr<TokenStore> store;
};

// Runs a task that must not end yet; its result lands in *out once it does.
template <class T>
QCoro::Task<void> keep(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out) {
  *out = co_await std::move(task);
}

// clearTokens as a task with a result, for keep().
QCoro::Task<bool> clearThen(TokenStore* store) {
  // If this throws, the co_return is never reached, so the optional that keep fills stays empty
  // and a test waiting for it fails by timeout.
  co_await store->clearTokens();
  co_return true;
}

}  // namespace

// A slot whose name ends in _data supplies the rows for the slot of the same name without the
// ending, which QtTest runs once per row. There are no data members, so no state passes from one
// test to the next.
class TokenStoreTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The install marker -----------------------------------------------------------------------------

  void installMarkerWipesOnlyAFreshInstall_data() {
    QTest::addColumn<StringMap>("preferences");
    QTest::addColumn<QString>("refusedRemove");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<bool>("markerWritten");
    // Order matters here: the test compares this list with the log as it stands, so the deletes
    // must come in just this sequence.
    const QStringList all{"remove access_token", "remove refresh_token", "remove sinh_trac_tai_khoan",
                          "remove khoa_sinh_trac_rieng"};
    QTest::newRow("fresh install") << StringMap{} << QString() << all << true;
    // One unrelated preference is enough to show that the app was here before, so nothing is
    // deleted and the marker is added.
    QTest::newRow("upgrade without marker") << StringMap{{"app_locale", "en"}} << QString() << QStringList{} << true;
    QTest::newRow("upgrade with only legacy tokens")
        << StringMap{{"refresh_token", "legacy"}} << QString() << QStringList{} << true;
    QTest::newRow("marker present") << StringMap{{"corvel_da_cai", "1"}} << QString() << QStringList{} << true;
    // Only the presence of the marker counts. The test also checks that "yes" is still there
    // afterwards and was not replaced by "1".
    QTest::newRow("marker with any value") << StringMap{{"corvel_da_cai", "yes"}} << QString() << QStringList{} << true;
    // The third delete is refused. It still shows in the log, hence three entries from mid(0, 3),
    // but the fourth is not tried and no marker is written, so the next launch can start over.
    QTest::newRow("fresh install, a delete refused")
        << StringMap{} << QStringLiteral("sinh_trac_tai_khoan") << all.mid(0, 3) << false;
  }
  void installMarkerWipesOnlyAFreshInstall() {
    // QFETCH is a macro, and the comma in QMap<QString, QString> would split its arguments; the
    // StringMap alias avoids that. The type must be the one the column was added with.
    QFETCH(StringMap, preferences);
    QFETCH(QString, refusedRemove);
    QFETCH(QStringList, removed);
    QFETCH(bool, markerWritten);
    const StringMap before = preferences;

    ScriptedSecureStore secure;
    // Entries that outlived an earlier install. Each row starts with all four, so it is the
    // preferences alone that decide whether they are wiped.
    const QHash<QString, QString> left{{"access_token", "old-a"},
                                       {"refresh_token", "old-r"},
                                       {"sinh_trac_tai_khoan", "a@b.vn"},
                                       {"khoa_sinh_trac_rieng", "{}"}};
    secure.entries = left;
    if (!refusedRemove.isEmpty()) secure.refuse(Operation::remove, refusedRemove);
    platform::InMemoryPreferences prefs(preferences);

    // The temporary Launch lives until the end of the full expression, so the token store and its
    // clock are still there while runTask waits for the task.
    runTask(Launch(secure, prefs).store->ensureTokenMigration());

    // Keeps the deletes in order and drops the rest. The same call also moves legacy tokens, so
    // reads may be logged too, and they are not what this test is about.
    QStringList removes = secure.log.filter(QStringLiteral("remove "));
    QCOMPARE(removes, removed);
    QCOMPARE(prefs.get("corvel_da_cai").has_value(), markerWritten);
    if (before.contains("corvel_da_cai"))
      QCOMPARE(*prefs.get("corvel_da_cai"), before["corvel_da_cai"]);
    else if (markerWritten)
      QCOMPARE(*prefs.get("corvel_da_cai"), QStringLiteral("1"));
    // An empty list of deletes would not reveal an overwritten entry, so the values are checked as
    // well.
    if (removed.isEmpty()) {
      QCOMPARE(secure.entries.value("sinh_trac_tai_khoan"), QStringLiteral("a@b.vn"));
      QCOMPARE(secure.entries.value("khoa_sinh_trac_rieng"), QStringLiteral("{}"));
    }

    // The next launch: a written marker means nothing more is deleted; a missing one runs the rule again.
    secure.log.clear();
    // Lifts the refusal, so that in the last row the second launch can finish its deletes and
    // write the marker that the final check expects in every row.
    secure.beforeOperation = {};
    runTask(Launch(secure, prefs).store->ensureTokenMigration());
    removes = secure.log.filter(QStringLiteral("remove "));
    if (markerWritten)
      QVERIFY2(removes.isEmpty(), qPrintable(removes.join(", ")));
    else
      QVERIFY(!removes.isEmpty());
    QVERIFY(prefs.get("corvel_da_cai").has_value());
  }

  // The move of legacy tokens ----------------------------------------------------------------------

  void migrationMovesLegacyTokensOnlyWhenTheyReadBack_data() {
    QTest::addColumn<StringMap>("preferences");
    QTest::addColumn<StringMap>("secureBefore");
    QTest::addColumn<QString>("failure");  // how the secure store misbehaves
    QTest::addColumn<StringMap>("secureAfter");
    QTest::addColumn<StringMap>("preferencesAfter");  // the token keys only

    // Serves both as the legacy preferences at the start and as the secure entries expected at the
    // end, because a move must not change a value.
    const StringMap both{{"access_token", "legacy-a"}, {"refresh_token", "legacy-r"}};
    QTest::newRow("moved") << both << StringMap{} << QString() << both << StringMap{};
    // The legacy value is dropped without being copied: newer-r stays, and the old preference goes
    // so that it cannot come back later.
    QTest::newRow("secure copy wins") << StringMap{{"refresh_token", "legacy-r"}}
                                      << StringMap{{"refresh_token", "newer-r"}} << QString()
                                      << StringMap{{"refresh_token", "newer-r"}} << StringMap{};
    QTest::newRow("empty secure copy counts as none")
        << StringMap{{"refresh_token", "legacy-r"}} << StringMap{{"refresh_token", ""}} << QString()
        << StringMap{{"refresh_token", "legacy-r"}} << StringMap{};
    // An empty legacy value is no token: it is neither written to the secure store nor removed
    // from the preferences.
    QTest::newRow("empty legacy copy is left alone") << StringMap{{"access_token", ""}} << StringMap{} << QString()
                                                     << StringMap{} << StringMap{{"access_token", ""}};
    // Cutting to six characters turns both "legacy-a" and "legacy-r" into "legacy". The read-back
    // does not match what was written, so both preferences must survive.
    QTest::newRow("read-back differs") << both << StringMap{} << QStringLiteral("lossy")
                                       << StringMap{{"access_token", "legacy"}, {"refresh_token", "legacy"}} << both;
    // The writes land but cannot be confirmed, so the tokens end up in both places. A legacy copy
    // may go only after a matching read-back.
    QTest::newRow("read-back fails") << both << StringMap{} << QStringLiteral("read-back") << both << both;
    // The two tokens move independently: the refused access token stays in the preferences while
    // the refresh token still gets across.
    QTest::newRow("value too large for the store")
        << both << StringMap{} << QStringLiteral("too-large access") << StringMap{{"refresh_token", "legacy-r"}}
        << StringMap{{"access_token", "legacy-a"}};
    // Every operation throws, yet the migration must end normally. runTask passes exceptions on,
    // as the clearing test relies on, and nothing here catches one.
    QTest::newRow("store unavailable") << both << StringMap{} << QStringLiteral("unavailable") << StringMap{} << both;
  }
  void migrationMovesLegacyTokensOnlyWhenTheyReadBack() {
    QFETCH(StringMap, preferences);
    QFETCH(StringMap, secureBefore);
    QFETCH(QString, failure);
    QFETCH(StringMap, secureAfter);
    QFETCH(StringMap, preferencesAfter);

    ScriptedSecureStore secure;
    for (auto it = secureBefore.cbegin(); it != secureBefore.cend(); ++it) secure.entries.insert(it.key(), *it);
    QSet<QString> written;
    if (failure == "lossy") {
      secure.keeps = [](const QString& value) { return value.left(6); };
    } else if (failure == "read-back") {
      // The key is noted when the write is attempted, so the first read of a key passes and only
      // the read after its write throws. The lambda refers to written, which must therefore stay
      // alive while the launch uses the store.
      secure.beforeOperation = [&written](Operation op, const QString& key) {
        if (op == Operation::write) written.insert(key);
        if (op == Operation::read && written.contains(key)) {
          throw platform::SecureStoreUnavailable(op, key, QStringLiteral("locked"));
        }
      };
    } else if (failure == "too-large access") {
      secure.beforeOperation = [](Operation op, const QString& key) {
        if (op == Operation::write && key == "access_token") {
          throw platform::SecureValueTooLarge(op, key, QStringLiteral("larger than 2560 bytes"));
        }
      };
    } else if (failure == "unavailable") {
      secure.beforeOperation = [](Operation op, const QString& key) {
        throw platform::SecureStoreUnavailable(op, key, QStringLiteral("no back-end"));
      };
    }
    // With the marker set, the rule for fresh installs deletes nothing, so each change seen below
    // comes from the move itself.
    preferences.insert("corvel_da_cai", "1");
    platform::InMemoryPreferences prefs(preferences);

    Launch launch(secure, prefs);
    runTask(launch.store->ensureTokenMigration());

    // Collects only the keys ending in "_token", in the map type of the expected column. The
    // preferences below get the same filter, which keeps the install marker out of the comparison.
    StringMap secureNow;
    for (auto it = secure.entries.cbegin(); it != secure.entries.cend(); ++it) {
      if (it.key().endsWith("_token")) secureNow.insert(it.key(), *it);
    }
    QCOMPARE(secureNow, secureAfter);
    StringMap prefsNow;
    for (const QString& key : prefs.keys()) {
      if (key.endsWith("_token")) prefsNow.insert(key, *prefs.get(key));
    }
    QCOMPARE(prefsNow, preferencesAfter);
  }

  void migrationRunsOncePerStore() {
    ScriptedSecureStore secure;
    // Keeps the first migration unfinished while the second call comes in. With immediate answers
    // the two calls would not overlap.
    secure.answerLater = true;
    platform::InMemoryPreferences prefs({{"corvel_da_cai", "1"}, {"refresh_token", "legacy-r"}});
    Launch launch(secure, prefs);

    auto first = std::make_shared<std::optional<bool>>();
    auto second = std::make_shared<std::optional<bool>>();
    // An optional cannot hold void, so the task is given a result that keep can store. The lambda
    // captures nothing, so the coroutine does not depend on the closure object staying alive.
    auto markDone = [](QCoro::Task<void> task) -> QCoro::Task<bool> {
      co_await std::move(task);
      co_return true;
    };
    auto a = keep(markDone(launch.store->ensureTokenMigration()), first);
    auto b = keep(markDone(launch.store->ensureTokenMigration()), second);
    // Proves that both calls are pending at the same time; without this the single run below could
    // be mere sequence.
    QVERIFY(!first->has_value() && !second->has_value());
    QTRY_VERIFY(first->has_value() && second->has_value());
    // One run for both callers: look for a secure copy, write the legacy one, read it back. No
    // access_token appears, as there is no legacy copy of it to move.
    QCOMPARE(secure.log, QStringList({"read refresh_token", "write refresh_token", "read refresh_token"}));

    // A call made after the migration has finished must not touch the store at all.
    runTask(launch.store->ensureTokenMigration());
    QCOMPARE(secure.log.size(), 3);
  }

  // The token store is destroyed while its migration still waits for an answer. The caller must be
  // let go, and normally: an exception would leave waited empty. The secure store and preferences
  // are declared before the launch, so a late answer still finds them alive.
  void migrationWaitersEndWhenTheStoreGoesAway() {
    ScriptedSecureStore secure;
    secure.answerLater = true;
    platform::InMemoryPreferences prefs({{"corvel_da_cai", "1"}, {"access_token", "legacy-a"}});
    auto launch = std::make_unique<Launch>(secure, prefs);
    auto waited = std::make_shared<std::optional<bool>>();
    auto markDone = [](QCoro::Task<void> task) -> QCoro::Task<bool> {
      co_await std::move(task);
      co_return true;
    };
    auto waiting = keep(markDone(launch->store->ensureTokenMigration()), waited);
    launch.reset();
    QTRY_VERIFY(waited->has_value());
    QVERIFY(prefs.get("access_token").has_value());  // nothing moved behind a destroyed store
  }

  // Reads ------------------------------------------------------------------------------------------

  void readsAreCachedAndFallBackToLegacyCopies() {
    ScriptedSecureStore secure;
    // The empty access token counts as none, so the legacy copy is used, while the refresh token
    // has a real secure value that beats its legacy copy.
    secure.entries = {{"access_token", ""}, {"refresh_token", "secure-r"}};
    platform::InMemoryPreferences prefs({{"access_token", "legacy-a"}, {"refresh_token", "legacy-r"}});
    Launch launch(secure, prefs);

    QCOMPARE(runTask(launch.store->readAccessToken()), std::optional<QString>("legacy-a"));
    const StoredRefreshToken refresh = runTask(launch.store->readRefreshToken());
    QCOMPARE(refresh.value, std::optional<QString>("secure-r"));
    QVERIFY(!refresh.readFailed);
    // Taken as a baseline, not compared with a fixed number, because only further store operations
    // matter here.
    const int reads = secure.log.size();

    // Makes a second look at the store come back empty. For the access token that proves nothing
    // yet, since an uncached read would fall back to legacy-a again; the unchanged log size at the
    // end settles it.
    secure.entries.clear();
    for (int again = 0; again < 2; ++again) {  // a cached value survives being handed out
      QCOMPARE(runTask(launch.store->readAccessToken()), std::optional<QString>("legacy-a"));
      QCOMPARE(runTask(launch.store->readRefreshToken()).value, std::optional<QString>("secure-r"));
    }
    QCOMPARE(secure.log.size(), reads);
  }

  // A locked store and an absent token must be told apart for the refresh token, which is what
  // readFailed is for. The legacy-r preference is not used as a substitute either, so the value
  // stays empty.
  void aStoreThatCannotBeReadIsNotAMissingToken() {
    ScriptedSecureStore secure;
    secure.entries = {{"access_token", "secure-a"}, {"refresh_token", "secure-r"}};
    secure.beforeOperation = [](Operation op, const QString& key) {
      throw platform::SecureStoreUnavailable(op, key, QStringLiteral("locked"));
    };
    platform::InMemoryPreferences prefs({{"refresh_token", "legacy-r"}});
    Launch launch(secure, prefs);

    QCOMPARE(runTask(launch.store->readAccessToken()), std::nullopt);
    const StoredRefreshToken refresh = runTask(launch.store->readRefreshToken());
    QVERIFY(refresh.readFailed);
    QCOMPARE(refresh.value, std::nullopt);

    // Nothing was cached: once the store answers, the tokens are there.
    secure.beforeOperation = {};
    QCOMPARE(runTask(launch.store->readAccessToken()), std::optional<QString>("secure-a"));
    QCOMPARE(runTask(launch.store->readRefreshToken()).value, std::optional<QString>("secure-r"));
  }

  void aReadUnderWayDoesNotUndoASaveOrAClear() {
    ScriptedSecureStore secure;
    secure.answerLater = true;
    secure.entries = {{"access_token", jwtAt({}, {}, "\"n\":1")}, {"refresh_token", "old-r"}};
    platform::InMemoryPreferences prefs({{"corvel_da_cai", "1"}});
    Launch launch(secure, prefs);

    // The outer optional tells whether the read has ended, the inner one whether there was a
    // token. Both are needed, because the second half expects a finished read without a token.
    auto access = std::make_shared<std::optional<std::optional<QString>>>();
    auto pending = keep(launch.store->readAccessToken(), access);
    auto refresh = std::make_shared<std::optional<StoredRefreshToken>>();
    auto pendingRefresh = keep(launch.store->readRefreshToken(), refresh);
    // Differs from the stored token only in n, so the two can be told apart.
    const QString newAccess = jwtAt({}, {}, "\"n\":2");
    // QCoro tasks start running when called, so both saves are under way before either is waited
    // for, and both began after the two reads.
    QCoro::Task<void> savingAccess = launch.store->saveAccessToken(newAccess);
    QCoro::Task<void> savingRefresh = launch.store->saveRefreshToken("new-r");
    runTask(std::move(savingAccess));
    runTask(std::move(savingRefresh));
    QTRY_VERIFY(access->has_value() && refresh->has_value());
    // The read began before the save, yet it must hand out the saved token, not the one its store
    // read found.
    QCOMPARE(**access, std::optional<QString>(newAccess));
    QCOMPARE((*refresh)->value, std::optional<QString>("new-r"));
    QCOMPARE(runTask(launch.store->readAccessToken()), std::optional<QString>(newAccess));

    // Same with a sign-out while the store is being read.
    Launch later(secure, prefs);
    // Emptied again, or the wait below would succeed at once on the result of the first read.
    access->reset();
    auto pendingAfter = keep(later.store->readAccessToken(), access);
    runTask(later.store->clearTokens());
    QTRY_VERIFY(access->has_value());
    QCOMPARE(**access, std::nullopt);
    QCOMPARE(runTask(later.store->readAccessToken()), std::nullopt);
  }

  // Saves ------------------------------------------------------------------------------------------

  // A sign-out that starts while a save is under way wins: nothing of that save stays in the cache
  // or in the store, a write that lands after the sign-out's delete is deleted again, and the save
  // says that it did not stick.
  void aClearBeatsEverySaveThatBeganBeforeIt_data() {
    QTest::addColumn<QStringList>("slowWrites");
    QTest::newRow("the store answers in order") << QStringList();
    QTest::newRow("the access token lands after the delete") << QStringList{"access_token"};
  }
  void aClearBeatsEverySaveThatBeganBeforeIt() {
    QFETCH(QStringList, slowWrites);
    ScriptedSecureStore secure;
    secure.answerLater = true;
    // Writes of the keys listed here land late, which puts the old save's access token into the
    // store after the sign-out has deleted it.
    secure.slowWrites = slowWrites;
    secure.entries = {{"access_token", "a-1"}, {"refresh_token", "r-1"}};
    platform::InMemoryPreferences prefs({{"corvel_da_cai", "1"}});
    Launch launch(secure, prefs);

    // The save must be started before the clear; the next test has the same calls the other way
    // round and expects the opposite outcome.
    auto stuck = std::make_shared<std::optional<bool>>();
    auto saving = keep(launch.store->saveTokens(QStringLiteral("a-2"), QStringLiteral("r-2")), stuck);
    auto cleared = std::make_shared<std::optional<bool>>();
    auto clearing = keep(clearThen(launch.store.get()), cleared);
    QTRY_VERIFY(stuck->has_value() && cleared->has_value());

    QCOMPARE(**stuck, false);
    QVERIFY2(!secure.entries.contains("access_token") && !secure.entries.contains("refresh_token"),
             qPrintable(secure.log.join(", ")));
    // saveTokens writes the access token first, so a sign-out noticed after that write must stop
    // it before the second one is even tried.
    QVERIFY(!secure.log.contains("write refresh_token"));
    QCOMPARE(runTask(launch.store->readAccessToken()), std::nullopt);
    QCOMPARE(runTask(launch.store->readRefreshToken()).value, std::nullopt);
    // A token store with an empty cache has to ask the secure store, so this shows that the
    // sign-out also holds after a restart.
    Launch restarted(secure, prefs);
    QCOMPARE(runTask(restarted.store->readRefreshToken()).value, std::nullopt);
  }

  // A sign-in that starts while a sign-out is still deleting keeps its tokens.
  void aSaveAfterAClearKeepsItsTokens() {
    ScriptedSecureStore secure;
    secure.answerLater = true;
    secure.entries = {{"access_token", "a-1"}, {"refresh_token", "r-1"}};
    platform::InMemoryPreferences prefs({{"corvel_da_cai", "1"}});
    Launch launch(secure, prefs);

    // The clear is started first, so its deletes are still pending when the save begins. They must
    // not take a-2 and r-2 with them.
    auto cleared = std::make_shared<std::optional<bool>>();
    auto clearing = keep(clearThen(launch.store.get()), cleared);
    auto stuck = std::make_shared<std::optional<bool>>();
    auto saving = keep(launch.store->saveTokens(QStringLiteral("a-2"), QStringLiteral("r-2")), stuck);
    QTRY_VERIFY(stuck->has_value() && cleared->has_value());

    QCOMPARE(**stuck, true);
    QCOMPARE(secure.entries.value("access_token"), QStringLiteral("a-2"));
    QCOMPARE(secure.entries.value("refresh_token"), QStringLiteral("r-2"));
    QCOMPARE(runTask(launch.store->readRefreshToken()).value, std::optional<QString>("r-2"));
  }

  void tokensGoToTheSecureStoreOnly() {
    ScriptedSecureStore secure;
    platform::InMemoryPreferences prefs({{"corvel_da_cai", "1"}, {"app_locale", "vi"}});
    Launch launch(secure, prefs);
    const QString access = jwtAt(deviceNow.toSecsSinceEpoch(), deviceNow.toSecsSinceEpoch() + 900);

    runTask(launch.store->saveTokens(access, "r-1"));

    // The exact log: access token first, then refresh token, with no reads or deletes around them.
    QCOMPARE(secure.log, QStringList({"write access_token", "write refresh_token"}));
    QCOMPARE(secure.entries.value("access_token"), access);
    QCOMPARE(secure.entries.value("refresh_token"), QStringLiteral("r-1"));
    QCOMPARE(prefs.keys(), QStringList({"app_locale", "corvel_da_cai"}));
  }

  void aTokenTheStoreCannotKeepStaysInUseForThisRun() {
    ScriptedSecureStore secure;
    secure.entries = {{"access_token", "stale"}};
    secure.beforeOperation = [](Operation op, const QString& key) {
      if (op == Operation::write) throw platform::SecureValueTooLarge(op, key, QStringLiteral("too large"));
    };
    platform::InMemoryPreferences prefs;
    Launch launch(secure, prefs);
    // The 4000 bytes of padding make the token really large, but it is the hook above that refuses
    // it, as it does every write, including the short r-1.
    const QString big = jwtAt({}, {}, "\"pad\":\"" + QByteArray(4000, 'x') + "\"");

    runTask(launch.store->saveTokens(big, "r-1"));  // swallowed

    // Can only come from the token store's memory: the secure store still holds "stale" and the
    // preferences hold no token.
    QCOMPARE(runTask(launch.store->readAccessToken()), std::optional<QString>(big));
    QCOMPARE(runTask(launch.store->readRefreshToken()).value, std::optional<QString>("r-1"));
    QCOMPARE(secure.entries.value("access_token"), QStringLiteral("stale"));  // never a cut token
    QVERIFY(!prefs.get("access_token") && !prefs.get("refresh_token"));
  }

  // Claims -----------------------------------------------------------------------------------------

  void expiryUsesTheServerClock_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<qint64>("marginSeconds");
    QTest::addColumn<bool>("expiring");
    const qint64 now = deviceNow.toSecsSinceEpoch();
    // Without a token, a readable payload or an exp claim, the answer is true: what cannot be
    // shown to be valid counts as expiring.
    QTest::newRow("no token") << QString() << qint64(0) << true;
    QTest::newRow("unreadable token") << QStringLiteral("a.b.c") << qint64(0) << true;
    QTest::newRow("no exp") << jwtAt(now, {}) << qint64(0) << true;
    QTest::newRow("exp far ahead") << jwtAt(now, now + 86400) << qint64(60) << false;
    QTest::newRow("margin short of exp") << jwtAt(now, now + 120) << qint64(119) << false;
    // The limit itself is not yet expiring: now + 120 is not past an exp of now + 120, while a
    // margin of 121 is.
    QTest::newRow("margin exactly at exp") << jwtAt(now, now + 120) << qint64(120) << false;
    QTest::newRow("margin past exp") << jwtAt(now, now + 120) << qint64(121) << true;
    QTest::newRow("already expired") << jwtAt({}, now - 1) << qint64(0) << true;
    // Issued five minutes ahead of the device clock: the server's clock is five minutes ahead too.
    QTest::newRow("server ahead, inside the skew") << jwtAt(now + 300, now + 420) << qint64(180) << true;
    // Same token as in the row before. The server's time is now + 300, which leaves 120 seconds: a
    // margin of 180 exceeds that, 60 does not. By the device clock 420 seconds would seem left and
    // both rows would be false.
    QTest::newRow("server ahead, beyond the skew") << jwtAt(now + 300, now + 420) << qint64(60) << false;
    QTest::newRow("no iat, no skew") << jwtAt({}, now + 420) << qint64(180) << false;
  }
  void expiryUsesTheServerClock() {
    QFETCH(QString, token);
    QFETCH(qint64, marginSeconds);
    QFETCH(bool, expiring);
    ScriptedSecureStore secure;
    platform::InMemoryPreferences prefs;
    Launch launch(secure, prefs);
    // Saved through the token store and not put into the secure entries, because saving is what
    // sets the clock skew from iat.
    if (!token.isEmpty()) runTask(launch.store->saveAccessToken(token));
    QCOMPARE(runTask(launch.store->isAccessTokenExpiringWithin(std::chrono::seconds(marginSeconds))), expiring);
  }

  void clockSkewComesFromTheLastSavedIssueTime() {
    ScriptedSecureStore secure;
    platform::InMemoryPreferences prefs;
    Launch launch(secure, prefs);
    QCOMPARE(launch.store->clockSkew(), 0ms);
    const qint64 now = deviceNow.toSecsSinceEpoch();
    runTask(launch.store->saveAccessToken(jwtAt(now + 300, now + 900)));
    // The skew is device time minus issue time: now - (now + 300) is -300 seconds, so a negative
    // value means the server is ahead.
    QCOMPARE(launch.store->clockSkew(), std::chrono::milliseconds(-300'000));
    runTask(launch.store->saveAccessToken(jwtAt({}, now + 900)));  // no iat: the skew stays
    QCOMPARE(launch.store->clockSkew(), std::chrono::milliseconds(-300'000));
    runTask(launch.store->saveAccessToken(jwtAt(now - 60, now + 900)));
    // The latest iat replaces the earlier skew and is not averaged with it: now - (now - 60) gives
    // 60 seconds.
    QCOMPARE(launch.store->clockSkew(), std::chrono::milliseconds(60'000));
  }

  void tokenFlagsComeFromTheAccessToken_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("mustChangePassword");
    QTest::addColumn<bool>("termsRequired");
    QTest::newRow("no token") << QString() << false << false;
    QTest::newRow("unreadable") << QStringLiteral("not-a-jwt") << false << false;
    QTest::newRow("both") << jwtAt({}, {}, R"("must_change_password":true,"terms_required":true)") << true << true;
    QTest::newRow("terms only") << jwtAt({}, {}, R"("terms_required":true)") << false << true;
    // Only a JSON boolean sets a flag; the text "true" does not.
    QTest::newRow("text true") << jwtAt({}, {}, R"("must_change_password":"true")") << false << false;
  }
  void tokenFlagsComeFromTheAccessToken() {
    QFETCH(QString, token);
    QFETCH(bool, mustChangePassword);
    QFETCH(bool, termsRequired);
    ScriptedSecureStore secure;
    // Put straight into the secure store, so the flags have to come from a token that this launch
    // reads and did not save itself.
    if (!token.isEmpty()) secure.entries.insert("access_token", token);
    platform::InMemoryPreferences prefs;
    Launch launch(secure, prefs);
    const TokenFlags flags = runTask(launch.store->readTokenFlags());
    QCOMPARE(flags.mustChangePassword, mustChangePassword);
    QCOMPARE(flags.termsRequired, termsRequired);
  }

  // Clearing ---------------------------------------------------------------------------------------

  void clearTokensRemovesEveryCopy_data() {
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("throws");
    QTest::newRow("all deletes succeed") << QString() << false;
    // A delete the store refuses is swallowed, while the next row's std::logic_error must reach
    // the caller. In both rows the remaining deletes still have to be made.
    QTest::newRow("store refuses the flag") << QStringLiteral("flag") << false;
    QTest::newRow("flag delete fails outside the store") << QStringLiteral("flag bug") << true;
    QTest::newRow("store refuses every delete") << QStringLiteral("all") << false;
  }
  void clearTokensRemovesEveryCopy() {
    QFETCH(QString, refusal);
    QFETCH(bool, throws);
    ScriptedSecureStore secure;
    secure.entries = {{"access_token", "a"},
                      {"refresh_token", "r"},
                      {"sinh_trac_tai_khoan", "a@b.vn"},
                      {"khoa_sinh_trac_rieng", "{}"}};
    platform::InMemoryPreferences prefs(
        {{"corvel_da_cai", "1"}, {"app_locale", "en"}, {"access_token", "legacy-a"}, {"refresh_token", "legacy-r"}});
    Launch launch(secure, prefs);
    // Fills the cache before the clear, so the empty read afterwards shows that the cached value
    // was dropped too.
    QCOMPARE(runTask(launch.store->readAccessToken()), std::optional<QString>("a"));
    if (refusal == "flag") {
      secure.refuse(Operation::remove, "sinh_trac_tai_khoan");
    } else if (refusal == "flag bug") {
      secure.beforeOperation = [](Operation op, const QString& key) {
        if (op == Operation::remove && key == "sinh_trac_tai_khoan") throw std::logic_error("flag bug");
      };
    } else if (refusal == "all") {
      secure.beforeOperation = [](Operation op, const QString& key) {
        if (op == Operation::remove) throw platform::SecureStoreUnavailable(op, key, QStringLiteral("locked"));
      };
    }

    bool threw = false;
    try {
      runTask(launch.store->clearTokens());
    } catch (const std::logic_error&) {
      threw = true;
    }
    QCOMPARE(threw, throws);

    // All three deletes are tried in every row, even when the first one throws, and the tokens
    // come after it.
    QCOMPARE(secure.log.filter("remove "),
             QStringList({"remove sinh_trac_tai_khoan", "remove access_token", "remove refresh_token"}));
    if (refusal != "all") {
      QVERIFY(!secure.entries.contains("access_token") && !secure.entries.contains("refresh_token"));
    }
    QCOMPARE(secure.entries.value("khoa_sinh_trac_rieng"), QStringLiteral("{}"));  // not the session's
    // The legacy copies in the preferences go in each row as well, whatever the secure store does,
    // and other settings stay.
    QCOMPARE(prefs.keys(), QStringList({"app_locale", "corvel_da_cai"}));
    // The running app holds no tokens any more, whatever the store kept.
    QCOMPARE(runTask(launch.store->readAccessToken()), std::nullopt);
    const StoredRefreshToken refresh = runTask(launch.store->readRefreshToken());
    QCOMPARE(refresh.value, std::nullopt);
    // Being signed out is a definite answer, not a failed read, even in the row where the store
    // kept its entries.
    QVERIFY(!refresh.readFailed);
    QVERIFY(runTask(launch.store->isAccessTokenExpiringWithin(0ms)));

    // A new sign-in is in use again at once.
    secure.beforeOperation = {};
    // The cleared state must end with the next save. In the row where every delete was refused,
    // the old "a" and "r" are still stored, and the new pair has to win over them.
    runTask(launch.store->saveTokens("a-2", "r-2"));
    QCOMPARE(runTask(launch.store->readAccessToken()), std::optional<QString>("a-2"));
    QCOMPARE(runTask(launch.store->readRefreshToken()).value, std::optional<QString>("r-2"));
  }
};

// Q_OBJECT in a .cpp file needs the moc output included in that same file, after the class; the
// name of the .moc follows that of the source file.
CORVEL_TEST(TokenStoreTest);
#include "tst_token_store.moc"
