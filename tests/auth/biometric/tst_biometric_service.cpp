/*
 * Checks biometric sign-in against a scripted secure store: what the desktop service reports, how
 * error codes and saved languages turn into results and prompt texts, and how TokenStore switches
 * the sign-in on and caches its flag. init builds a new store and a new TokenStore for each row,
 * so a cached flag can only come from calls made in that same row. Coroutines are run to their end
 * through runTask. The store's log tells a read that reached the store from one served out of
 * memory, so tests clear or compare it between steps.
 */
#include "app/auth/biometric/biometric_prompt_texts.h"
#include "app/auth/biometric/biometric_service.h"
#include "app/auth/biometric/local_auth_error.h"
#include "app/auth/biometric/sinh_trac_ghi_hong.h"
#include "app/auth/token_store.h"
#include "platform/reactive/provider_container.h"
#include "platform/storage/in_memory_preferences.h"
#include "tests/auth/biometric/biometric_metatypes.h"
#include "tests/auth/biometric/fake_biometric_service.h"
#include "tests/auth/scripted_secure_store.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <memory>
#include <stdexcept>

using namespace corvel;
using corvel::test::FakeBiometricService;
using corvel::test::runTask;
using corvel::test::ScriptedSecureStore;
using Operation = platform::SecureStoreOperation;

namespace {

// Entries, refusals and log lines in the store are all matched by this one QString form of the
// key.
const QString storedFlagKey = QString::fromLatin1(biometricFlagKey);
const QString demoEmail = QStringLiteral("demo@corvel.vn");

}  // namespace

class BiometricServiceTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedSecureStore> store;
  // Not rebuilt by init, unlike the two pointers: one instance serves all rows of the class.
  platform::InMemoryPreferences preferences;
  std::unique_ptr<TokenStore> tokens;

 private Q_SLOTS:
  // The token store is built on *store, so the store has to exist first.
  void init() {
    store = std::make_unique<ScriptedSecureStore>();
    tokens = std::make_unique<TokenStore>(*store, preferences);
  }
  // Reverse order of init: the token store goes while the store it was given is still there.
  void cleanup() {
    tokens.reset();
    store.reset();
  }

  // Uses the real BiometricService, not the fake. Its app-lock check must come back as
  // khongCanHoi, a result of its own, and not as a failed or cancelled prompt.
  void theDesktopServiceNeverPrompts() {
    const auto service = std::make_shared<BiometricService>();
    QCOMPARE(runTask(service->checkAppLock(biometricPromptTexts(false, std::nullopt))), MoKhoa::khongCanHoi);
    QCOMPARE(runTask(service->isBiometricSupported()), false);
    platform::ProviderContainer container;
    // The provider, read from a container without overrides, has to agree with the service asked
    // directly.
    QCOMPARE(runTask(container.future(biometricSupportedProvider)), false);
    // Turning biometric sign-in on stops at the missing support: nothing written.
    QCOMPARE(runTask(tokens->enableBiometricSignIn(demoEmail, biometricPromptTexts(true, std::nullopt), service)),
             KetQuaBatSinhTrac::khongKhaDung);
    QVERIFY(store->log.isEmpty());
  }

  // The codes fall into three results, and the rows are grouped by them. A code that moves to
  // another result changes what the caller is told, so its row must move with it.
  void mapsEveryLocalAuthErrorCode_data() {
    QTest::addColumn<LocalAuthError>("code");
    QTest::addColumn<KetQuaSinhTrac>("result");
    // The typed parameters keep rows and columns in step: a code and a result in swapped places do
    // not compile.
    const auto row = [](const char* name, LocalAuthError code, KetQuaSinhTrac result) {
      QTest::newRow(name) << code << result;
    };
    // huy covers more than a cancel by the user: a cancel by the system, a time-out and a request
    // for the fallback end the same way.
    row("userCanceled", LocalAuthError::userCanceled, KetQuaSinhTrac::huy);
    row("systemCanceled", LocalAuthError::systemCanceled, KetQuaSinhTrac::huy);
    row("timeout", LocalAuthError::timeout, KetQuaSinhTrac::huy);
    row("userRequestedFallback", LocalAuthError::userRequestedFallback, KetQuaSinhTrac::huy);
    // Missing enrolment, missing hardware and missing credentials are not told apart; all three
    // give khongKhaDung.
    row("noBiometricsEnrolled", LocalAuthError::noBiometricsEnrolled, KetQuaSinhTrac::khongKhaDung);
    row("noBiometricHardware", LocalAuthError::noBiometricHardware, KetQuaSinhTrac::khongKhaDung);
    row("noCredentialsSet", LocalAuthError::noCredentialsSet, KetQuaSinhTrac::khongKhaDung);
    // The remaining codes are loi. Lockouts and hardware that is only temporarily unavailable
    // belong here, not under khongKhaDung.
    row("authInProgress", LocalAuthError::authInProgress, KetQuaSinhTrac::loi);
    row("uiUnavailable", LocalAuthError::uiUnavailable, KetQuaSinhTrac::loi);
    row("biometricHardwareTemporarilyUnavailable", LocalAuthError::biometricHardwareTemporarilyUnavailable,
        KetQuaSinhTrac::loi);
    row("temporaryLockout", LocalAuthError::temporaryLockout, KetQuaSinhTrac::loi);
    row("biometricLockout", LocalAuthError::biometricLockout, KetQuaSinhTrac::loi);
    row("deviceError", LocalAuthError::deviceError, KetQuaSinhTrac::loi);
    row("unknownError", LocalAuthError::unknownError, KetQuaSinhTrac::loi);
  }
  void mapsEveryLocalAuthErrorCode() {
    QFETCH(LocalAuthError, code);
    QFETCH(KetQuaSinhTrac, result);
    QCOMPARE(mapLocalAuthError(code), result);
  }

  void promptTextsFollowTheSavedLanguage_data() {
    QTest::addColumn<std::optional<QLocale>>("saved");
    QTest::addColumn<bool>("enabling");
    QTest::addColumn<QStringList>("texts");  // reason, title, hint, cancel label
    // Slot 0 stays empty for the reason, the one text that depends on enabling; the other three
    // depend on the language alone.
    const QStringList vi{QString(), QStringLiteral("Đăng nhập Corvel"), QStringLiteral("Dùng vân tay hoặc khuôn mặt"),
                         QStringLiteral("Đăng nhập cách khác")};
    const QStringList en{QString(), QStringLiteral("Sign in to Corvel"), QStringLiteral("Use your fingerprint or face"),
                         QStringLiteral("Sign in another way")};
    // Takes the list by value, so filling slot 0 leaves vi and en unchanged for the rows that
    // follow.
    const auto with = [](QStringList texts, const char* reason) {
      texts[0] = QString::fromUtf8(reason);
      return texts;
    };
    // Declared as optionals because Qt Test checks each streamed value against its column's exact
    // type; a plain QLocale would not match.
    const std::optional<QLocale> english = QLocale(QLocale::English);
    const std::optional<QLocale> vietnamese = QLocale(QLocale::Vietnamese);
    QTest::newRow("vi, enabling") << vietnamese << true << with(vi, "Xác minh để bật đăng nhập bằng sinh trắc");
    QTest::newRow("vi, opening") << vietnamese << false << with(vi, "Xác minh để mở Corvel");
    QTest::newRow("en, enabling") << english << true << with(en, "Verify to turn on biometric sign-in");
    QTest::newRow("en, opening") << english << false << with(en, "Verify to open Corvel");
    // With no saved language the texts are the Vietnamese ones, the same as in the row "vi,
    // opening".
    QTest::newRow("none saved") << std::optional<QLocale>() << false << with(vi, "Xác minh để mở Corvel");
  }
  void promptTextsFollowTheSavedLanguage() {
    QFETCH(std::optional<QLocale>, saved);
    QFETCH(bool, enabling);
    QFETCH(QStringList, texts);
    const BiometricPromptTexts built = biometricPromptTexts(enabling, saved);
    // The extra parentheses keep the commas inside the braces from being taken for further macro
    // arguments.
    QCOMPARE((QStringList{built.reason, built.title, built.hint, built.cancelLabel}), texts);
  }

  void enableBiometricSignIn_data() {
    QTest::addColumn<bool>("supported");
    QTest::addColumn<KetQuaSinhTrac>("prompt");
    QTest::addColumn<bool>("storeRefuses");
    QTest::addColumn<bool>("readsBackOther");
    QTest::addColumn<KetQuaBatSinhTrac>("result");
    QTest::addColumn<int>("prompts");
    QTest::newRow("verified") << true << KetQuaSinhTrac::thanhCong << false << false << KetQuaBatSinhTrac::daBat << 1;
    // The prompt is set to succeed here, so only the support check can cause the result. Prompt
    // count 0 tells this row from "nothing enrolled", which ends in the same khongKhaDung after
    // one prompt.
    QTest::newRow("unsupported") << false << KetQuaSinhTrac::thanhCong << false << false
                                 << KetQuaBatSinhTrac::khongKhaDung << 0;
    QTest::newRow("nothing enrolled") << true << KetQuaSinhTrac::khongKhaDung << false << false
                                      << KetQuaBatSinhTrac::khongKhaDung << 1;
    QTest::newRow("cancelled") << true << KetQuaSinhTrac::huy << false << false << KetQuaBatSinhTrac::chuaXacMinh << 1;
    QTest::newRow("prompt error") << true << KetQuaSinhTrac::loi << false << false << KetQuaBatSinhTrac::chuaXacMinh
                                  << 1;
    // Both storage failures end as loiGhi: a write that is refused, and one that goes through but
    // does not read back as the e-mail.
    QTest::newRow("store refuses") << true << KetQuaSinhTrac::thanhCong << true << false << KetQuaBatSinhTrac::loiGhi
                                   << 1;
    QTest::newRow("reads back other") << true << KetQuaSinhTrac::thanhCong << false << true << KetQuaBatSinhTrac::loiGhi
                                      << 1;
  }
  void enableBiometricSignIn() {
    QFETCH(bool, supported);
    QFETCH(KetQuaSinhTrac, prompt);
    QFETCH(bool, storeRefuses);
    QFETCH(bool, readsBackOther);
    QFETCH(KetQuaBatSinhTrac, result);
    QFETCH(int, prompts);
    const auto service = std::make_shared<FakeBiometricService>();
    service->supported = supported;
    service->promptResult = prompt;
    if (storeRefuses) store->refuse(Operation::write, storedFlagKey);
    if (readsBackOther) store->keeps = [](const QString&) { return QStringLiteral("other@corvel.vn"); };
    const BiometricPromptTexts texts = biometricPromptTexts(true, QLocale(QLocale::English));

    QCOMPARE(runTask(tokens->enableBiometricSignIn(demoEmail, texts, service)), result);
    QCOMPARE(service->prompts.size(), prompts);
    if (prompts > 0) QCOMPARE(service->prompts.first(), texts);
    const bool on = result == KetQuaBatSinhTrac::daBat;
    // One comparison serves all rows: the store holds the e-mail exactly when the result is daBat.
    // In each other row the entry has to be missing or different.
    QCOMPARE(store->entries.value(storedFlagKey) == demoEmail, on);
    if (on) {
      // Kept: the next read does not ask the store.
      store->log.clear();
      QCOMPARE(runTask(tokens->readBiometricFlag()), std::optional<QString>(demoEmail));
      QVERIFY(store->log.isEmpty());
    }
  }

  void aFlagThatReadsBackDifferentlyIsReadAgain() {
    // A flag known beforehand: the failed write must not leave it cached.
    store->entries.insert(storedFlagKey, demoEmail);
    QCOMPARE(runTask(tokens->readBiometricFlag()), std::optional<QString>(demoEmail));
    store->keeps = [](const QString& value) { return value.toUpper(); };
    QVERIFY_THROWS_EXCEPTION(SinhTracGhiHong, runTask(tokens->writeBiometricFlag(QStringLiteral("b@corvel.vn"))));
    store->log.clear();
    QCOMPARE(runTask(tokens->readBiometricFlag()), std::optional<QString>(QStringLiteral("B@CORVEL.VN")));
    QCOMPARE(store->log, QStringList{QStringLiteral("read ") + storedFlagKey});
  }

  void readingTheFlag_data() {
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<std::optional<QString>>("read");
    QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
    // An entry that exists but is empty counts as no flag, just like a missing one.
    QTest::newRow("empty") << std::optional<QString>(QString()) << std::optional<QString>();
    QTest::newRow("an e-mail") << std::optional<QString>(demoEmail) << std::optional<QString>(demoEmail);
  }
  void readingTheFlag() {
    QFETCH(std::optional<QString>, stored);
    QFETCH(std::optional<QString>, read);
    if (stored) store->entries.insert(storedFlagKey, *stored);
    QCOMPARE(runTask(tokens->readBiometricFlag()), read);
    // In the rows without a flag this shows that its absence is remembered too, not only an
    // e-mail.
    QCOMPARE(runTask(tokens->readBiometricFlag()), read);
    QCOMPARE(store->log, QStringList{QStringLiteral("read ") + storedFlagKey});  // once: cached
  }

  void aFailedReadIsNotCached() {
    store->refuse(Operation::read, storedFlagKey);
    QVERIFY_THROWS_EXCEPTION(platform::SecureStoreError, runTask(tokens->readBiometricFlag()));
    // Lifts the refusal. The entry added next is found only if the failed read left nothing
    // cached, not even "no flag".
    store->beforeOperation = nullptr;
    store->entries.insert(storedFlagKey, demoEmail);
    QCOMPARE(runTask(tokens->readBiometricFlag()), std::optional<QString>(demoEmail));
  }

  // The argument is checked before the store is touched. An empty flag would read back as none, as
  // readingTheFlag shows.
  void anEmptyEmailIsAnArgumentError() {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, runTask(tokens->writeBiometricFlag(QString())));
    QVERIFY(store->log.isEmpty());
  }
};

CORVEL_TEST(BiometricServiceTest);

#include "tst_biometric_service.moc"
