/*
 * Tests the session controller without a screen: signing in, remembering or forgetting the
 * account, and revoking the biometric key. The fixture supplies a scripted API and a log of its
 * calls, and a second scripted store holds the key, so both what happened and in which order can
 * be read back. The account and key stores are put into the container as overrides, and the
 * controller is then taken from that container.
 */
#include "app/auth/login/biometric_key_store.h"
#include "app/auth/login/remembered_account.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "tests/auth/scripted_secure_store.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::test::runTask;

namespace {

// The value key-1 is what the tests look for in the logged revoke request.
const QString keyRecord = QStringLiteral(R"({"khoa":"key-1","email":"a@corvel.vn"})");

}  // namespace

class SessionSignInTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::SessionFixture> fx;
  // Separate from the fixture's own token storage, so its log shows nothing but work on the key.
  std::unique_ptr<test::ScriptedSecureStore> keyStore;
  std::shared_ptr<SessionController> controller;

  std::optional<QString> remembered() const { return fx->preferences.get(QStringLiteral("tai_khoan_da_nho")); }

 private Q_SLOTS:
  void init() {
    fx = std::make_unique<test::SessionFixture>();
    keyStore = std::make_unique<test::ScriptedSecureStore>();
    // Overrides are read when the container is made, so both must be added before makeContainer.
    fx->overrides.push_back(
        rememberedAccountStoreProvider.overrideWithValue(std::make_shared<RememberedAccountStore>(fx->preferences)));
    fx->overrides.push_back(
        biometricKeyStoreProvider.overrideWithValue(std::make_shared<BiometricKeyStore>(*keyStore)));
    fx->makeContainer();
    controller = fx->container->read(sessionControllerProvider);
  }
  // The order matters. The controller goes before the container it came from, and keyStore goes
  // last because the BiometricKeyStore held by the container works on it.
  void cleanup() {
    controller.reset();
    fx.reset();
    keyStore.reset();
  }

  void signingInEstablishesTheSession() {
    runTask(controller->signInWithPassword(QStringLiteral("a@corvel.vn"), QStringLiteral("pw")));
    QCOMPARE(fx->container->read(authStatusProvider), AuthStatus::authenticated);
    QCOMPARE(runTask(fx->tokens->readAccessToken()), std::optional<QString>(QStringLiteral("access-1")));
    QVERIFY(fx->log->contains(QStringLiteral("POST /auth/login a@corvel.vn")));
  }

  // What is remembered comes from the staff in the sign-in reply, not from the typed address, and
  // both values are trimmed: " An " is stored as "An".
  void rememberingTakesTheSignedInStaff() {
    fx->api->loginStaff.email = QStringLiteral("  a@corvel.vn ");
    fx->api->loginStaff.fullName = QStringLiteral(" An ");
    runTask(controller->signInWithPassword(QStringLiteral("a@corvel.vn"), QStringLiteral("pw")));
    controller->rememberAccount(true);
    QCOMPARE(parseRememberedAccount(remembered().value_or(QString())),
             std::optional<RememberedAccount>(RememberedAccount{QStringLiteral("a@corvel.vn"), QStringLiteral("An")}));
    // Passing false is more than skipping the save: it removes an account stored earlier.
    controller->rememberAccount(false);
    QVERIFY(!remembered());
  }

  // With a blank address in the reply nothing is written, and the older account stays exactly as
  // it was.
  void aStaffWithoutAnEmailIsNotRemembered() {
    fx->preferences.set(QStringLiteral("tai_khoan_da_nho"), QStringLiteral(R"({"email":"old@corvel.vn"})"));
    fx->api->loginStaff.email = QStringLiteral("  ");
    runTask(controller->signInWithPassword(QStringLiteral("x"), QStringLiteral("pw")));
    controller->rememberAccount(true);
    QCOMPARE(remembered(), std::optional<QString>(QStringLiteral(R"({"email":"old@corvel.vn"})")));
  }

  void forgettingWithoutATokenDoesNotSignOut() {
    fx->preferences.set(QStringLiteral("tai_khoan_da_nho"), QStringLiteral(R"({"email":"a@corvel.vn"})"));
    // With no token the sign-out steps are skipped, but the remembered account is still cleared.
    runTask(controller->forgetAccount());
    QVERIFY(!fx->log->contains(QStringLiteral("unregisterDevice")));
    QVERIFY(!remembered());
    QCOMPARE(keyStore->log, QStringList{"read khoa_sinh_trac_rieng"});  // no record: nothing revoked or deleted
  }

  void forgettingSignsOutThenRevokesTheKey() {
    runTask(controller->signInWithPassword(QStringLiteral("a@corvel.vn"), QStringLiteral("pw")));
    keyStore->entries.insert(QStringLiteral("khoa_sinh_trac_rieng"), keyRecord);
    // Drops the sign-in entries, so the positions looked up below belong to the forgetting alone.
    fx->log->clear();
    runTask(controller->forgetAccount());
    QCOMPARE(fx->container->read(authStatusProvider), AuthStatus::unauthenticated);
    const qsizetype logout = fx->log->indexOf(QStringLiteral("POST /auth/logout refresh-1"));
    const qsizetype revoke = fx->log->indexOf(QStringLiteral("POST /auth/sinh-trac/huy key-1"));
    // indexOf gives -1 for a missing entry, so this requires both requests and the logout first.
    QVERIFY(logout >= 0 && revoke > logout);
    QVERIFY(!keyStore->entries.contains(QStringLiteral("khoa_sinh_trac_rieng")));
  }

  void forgettingWithTheFlagOffKeepsTheSession() {
    runTask(controller->signInWithPassword(QStringLiteral("a@corvel.vn"), QStringLiteral("pw")));
    // The flag decides only about the sign-out; left out, as above, the session ends.
    runTask(controller->forgetAccount(false));
    QCOMPARE(fx->container->read(authStatusProvider), AuthStatus::authenticated);
  }

  // The last three columns say whether the server was asked, whether deletion was tried, and
  // whether the caller sees an exception.
  void revokingTheKey_data() {
    QTest::addColumn<QString>("stored");  // empty: nothing stored
    QTest::addColumn<bool>("readRefused");
    QTest::addColumn<QString>("serverFailure");  // "", "http", "other"
    QTest::addColumn<bool>("posted");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("fails");
    QTest::newRow("a record") << keyRecord << false << "" << true << true << false;
    // An HTTP error from the server does not keep the key on the device: it is still deleted and
    // nothing is thrown.
    QTest::newRow("the server refuses") << keyRecord << false << "http" << true << true << false;
    // Any other exception passes through to the caller, and it does so before the deletion, so the
    // key stays.
    QTest::newRow("not an HTTP failure") << keyRecord << false << "other" << true << false << true;
    // An unreadable entry gives no key to send, but it is deleted all the same. Text that can be
    // read but is not a record, as in the next row, is left alone.
    QTest::newRow("unreadable store") << keyRecord << true << "" << false << true << false;
    QTest::newRow("not a record") << R"({"khoa":"key-1"})" << false << "" << false << false << false;
    QTest::newRow("nothing stored") << "" << false << "" << false << false << false;
  }
  void revokingTheKey() {
    QFETCH(QString, stored);
    QFETCH(bool, readRefused);
    QFETCH(QString, serverFailure);
    QFETCH(bool, posted);
    QFETCH(bool, deleted);
    QFETCH(bool, fails);
    // An empty column means no entry at all, not an entry with empty text.
    if (!stored.isEmpty()) keyStore->entries.insert(QStringLiteral("khoa_sinh_trac_rieng"), stored);
    if (readRefused) keyStore->refuse(platform::SecureStoreOperation::read, QStringLiteral("khoa_sinh_trac_rieng"));
    if (serverFailure == QLatin1String("http")) {
      fx->api->revokeFailure =
          std::make_exception_ptr(test::httpErrorWithStatus(500, QStringLiteral("/auth/sinh-trac/huy")));
    } else if (serverFailure == QLatin1String("other")) {
      fx->api->revokeFailure = std::make_exception_ptr(std::logic_error("a fault of ours"));
    }
    bool failed = false;
    try {
      runTask(controller->revokeBiometricKey());
    } catch (const std::logic_error&) {
      failed = true;
    }
    QCOMPARE(failed, fails);
    QCOMPARE(fx->log->contains(QStringLiteral("POST /auth/sinh-trac/huy key-1")), posted);
    // The log records the attempt to remove, so this holds whatever the store then did with it.
    QCOMPARE(keyStore->log.contains(QStringLiteral("remove khoa_sinh_trac_rieng")), deleted);
  }
};

CORVEL_TEST(SessionSignInTest);
#include "tst_session_sign_in.moc"
