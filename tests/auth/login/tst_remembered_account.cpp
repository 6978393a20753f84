/*
 * Checks how the remembered account and the biometric key record are read from stored text,
 * written and removed, and what happens when the storage below them fails. The account is kept as
 * JSON in ordinary preferences and its store hides failures, while the key lives in secure storage
 * and a failed read there is passed on. One test also ties the account's provider to the session
 * resets, which make it read storage again.
 */
#include "app/auth/login/biometric_key_store.h"
#include "app/auth/login/remembered_account.h"
#include "app/auth/session_resets.h"
#include "app/auth/session_state.h"
#include "platform/storage/in_memory_preferences.h"
#include "tests/auth/scripted_secure_store.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <stdexcept>

using namespace corvel;
using corvel::test::runTask;

namespace {

// Preferences whose every operation fails, as a broken platform store would.
class FailingPreferences final : public platform::Preferences {
 public:
  std::optional<QString> get(const QString&) const override { throw std::runtime_error("read refused"); }
  void set(const QString&, const QString&) override { throw std::runtime_error("write refused"); }
  void remove(const QString&) override { throw std::runtime_error("remove refused"); }
  QStringList keys() const override { return {}; }
};

}  // namespace

class RememberedAccountTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // An account exists only if the text is a JSON object whose e-mail is a string that is not blank
  // after trimming. The name is optional and cannot make a record invalid.
  void storedTexts_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("email");  // empty: no account
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("empty object") << "{}"
                                  << ""
                                  << "";
    QTest::newRow("list") << R"(["a@corvel.vn"])"
                          << ""
                          << "";
    QTest::newRow("not json") << "a@corvel.vn"
                              << ""
                              << "";
    QTest::newRow("spaces only") << R"({"email":"   ","ten":"An"})"
                                 << ""
                                 << "";
    // A number is not converted to text: the record counts as no account.
    QTest::newRow("email not a text") << R"({"email":5})"
                                      << ""
                                      << "";
    QTest::newRow("trimmed") << R"({"email":"  an@corvel.vn ","ten":"  Trần An "})"
                             << "an@corvel.vn"
                             << "Trần An";
    // A bad name costs only the name; the address is still used.
    QTest::newRow("name not a text") << R"({"email":"an@corvel.vn","ten":7})"
                                     << "an@corvel.vn"
                                     << "";
    QTest::newRow("no name") << R"({"email":"an@corvel.vn"})"
                             << "an@corvel.vn"
                             << "";
  }
  void storedTexts() {
    QFETCH(QString, stored);
    QFETCH(QString, email);
    QFETCH(QString, name);
    platform::InMemoryPreferences preferences;
    preferences.set(QStringLiteral("tai_khoan_da_nho"), stored);
    const std::optional<RememberedAccount> account = RememberedAccountStore(preferences).readRememberedAccount();
    if (email.isEmpty()) {
      QVERIFY(!account);
      // With no account expected there is nothing left to compare, and going on would read an
      // empty optional.
      return;
    }
    QVERIFY(account);
    QCOMPARE(account->email, email);
    QCOMPARE(account->name, name);
  }

  void saveReadAndClear() {
    platform::InMemoryPreferences preferences;
    RememberedAccountStore store(preferences);
    QVERIFY(!store.readRememberedAccount());
    store.saveRememberedAccount({QStringLiteral("an@corvel.vn"), QStringLiteral("Trần An")});
    // Compares parsed JSON, so the order of the fields and the spacing do not matter. Reading the
    // raw entry also pins the key and field names that accounts already on a device depend on.
    const nlohmann::json written =
        nlohmann::json::parse(preferences.get(QStringLiteral("tai_khoan_da_nho")).value_or(QString()).toStdString());
    QCOMPARE(written, (nlohmann::json{{"email", "an@corvel.vn"}, {"ten", "Trần An"}}));
    QCOMPARE(store.readRememberedAccount(), std::optional<RememberedAccount>(RememberedAccount{
                                                QStringLiteral("an@corvel.vn"), QStringLiteral("Trần An")}));
    store.clearRememberedAccount();
    // Clearing removes the entry itself; it does not leave a blank record behind.
    QVERIFY(!preferences.get(QStringLiteral("tai_khoan_da_nho")));
  }

  // The store must catch what the preferences throw. A failed read gives no account, while saving
  // and clearing pass simply by returning, since an escaped exception would fail the test.
  void aBrokenStoreIsNeverReported() {
    FailingPreferences preferences;
    RememberedAccountStore store(preferences);
    QVERIFY(!store.readRememberedAccount());
    store.saveRememberedAccount({QStringLiteral("an@corvel.vn"), {}});
    store.clearRememberedAccount();
  }

  void isOneOfTheSessionResets() {
    test::SessionFixture fx;  // runs the session's init
    // Kept outside the container so the test can change the stored text behind the provider's
    // back.
    auto preferences = std::make_shared<platform::InMemoryPreferences>();
    fx.overrides.push_back(
        rememberedAccountStoreProvider.overrideWithValue(std::make_shared<RememberedAccountStore>(*preferences)));
    fx.makeContainer();
    // A reset listed as unbound would have no effect, so the binding is checked before the
    // behaviour.
    QVERIFY(!unboundSessionResets().contains(QStringLiteral("rememberedAccountProvider")));
    QCOMPARE(runTask(fx.container->future(rememberedAccountProvider)), std::optional<RememberedAccount>());
    preferences->set(QStringLiteral("tai_khoan_da_nho"), QStringLiteral(R"({"email":"an@corvel.vn"})"));
    // The provider keeps its first result: the account written one line earlier is not seen until
    // the resets run.
    QCOMPARE(runTask(fx.container->future(rememberedAccountProvider)), std::optional<RememberedAccount>());
    runSessionResets(*fx.container);
    const std::optional<RememberedAccount> after = runTask(fx.container->future(rememberedAccountProvider));
    QVERIFY(after);
    QCOMPARE(after->email, QStringLiteral("an@corvel.vn"));
  }

  // A record needs a key that is not empty and an e-mail, with the key stored as text. Anything
  // else is treated as no record.
  void biometricKeyRecords_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("isRecord");
    QTest::newRow("record") << R"({"khoa":"k-1","email":"an@corvel.vn"})" << true;
    QTest::newRow("empty key") << R"({"khoa":"","email":"an@corvel.vn"})" << false;
    QTest::newRow("no email") << R"({"khoa":"k-1"})" << false;
    QTest::newRow("key not a text") << R"({"khoa":1,"email":"an@corvel.vn"})" << false;
    QTest::newRow("not json") << "k-1" << false;
  }
  void biometricKeyRecords() {
    QFETCH(QString, stored);
    QFETCH(bool, isRecord);
    QCOMPARE(parseBiometricKeyRecord(stored).has_value(), isRecord);
  }

  void anUnreadableOrUndeletableKeyIsNoFailure() {
    test::ScriptedSecureStore secure;
    secure.entries.insert(QStringLiteral("khoa_sinh_trac_rieng"), QStringLiteral(R"({"khoa":"k","email":"e"})"));
    BiometricKeyStore keys(secure);
    // A refused read reaches the caller as an exception, so it can be told apart from having no
    // key stored.
    secure.refuse(platform::SecureStoreOperation::read, QStringLiteral("khoa_sinh_trac_rieng"));
    QVERIFY_THROWS_EXCEPTION(platform::SecureStoreError, runTask(keys.readBiometricKeyRecord()));
    secure.refuse(platform::SecureStoreOperation::remove, QStringLiteral("khoa_sinh_trac_rieng"));
    // Deleting does the opposite and swallows the refusal, so runTask returns normally.
    runTask(keys.deleteBiometricKey());
    // The entry is still there, which proves the removal really was refused and not merely quiet
    // because it worked.
    QVERIFY(secure.entries.contains(QStringLiteral("khoa_sinh_trac_rieng")));
  }
};

CORVEL_TEST(RememberedAccountTest);
#include "tst_remembered_account.moc"
