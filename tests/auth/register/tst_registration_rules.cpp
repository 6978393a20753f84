// The rules of the sign-up forms and the registration requests on the stand-in: password lengths
// in code points and bytes, the OAuth start's reply, the code request's wait, and the messages.

#include "app/auth/auth_api.h"
#include "app/auth/register/register_texts.h"
#include "app/auth/register/registration_checks.h"
#include "app/auth/register/registration_models.h"
#include "app/core/json/json_reader.h"
#include "devservice/reply.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::ScreenFixture;

namespace {

QString repeated(const QString& unit, int count) { return unit.repeated(count); }

// Built on the first call and shared afterwards. The data functions call it too, so the catalogue
// exists whenever a row needs it.
const AppLocalizations& english() {
  static const AppLocalizationsEn l10n;
  return l10n;
}

}  // namespace

// The two limits count different things: the minimum of 8 counts code points, the maximum of 72
// counts UTF-8 bytes. Counting UTF-16 units, as QString::size does, would give wrong answers for
// both.
class TestPasswordRules : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void lengthsCountCodePointsAndBytes_data() {
    QTest::addColumn<QString>("password");
    // The two results are independent: a password over the byte limit is still long enough.
    QTest::addColumn<bool>("longEnough");
    QTest::addColumn<bool>("tooLong");
    const QString emoji = QString::fromUtf8("😀");  // one code point, two UTF-16 units, four bytes
    const QString threeBytes = QString::fromUtf8("ệ");
    QTest::newRow("7 characters") << repeated(QStringLiteral("a"), 7) << false << false;
    QTest::newRow("8 characters") << repeated(QStringLiteral("a"), 8) << true << false;
    // Two spaces, four letters and two spaces make eight; trimming would leave four and fail the
    // minimum.
    QTest::newRow("spaces count, nothing is trimmed") << QStringLiteral("  abcd  ") << true << false;
    // Counted in UTF-16 units, these would be 14 and pass the minimum wrongly.
    QTest::newRow("7 emoji are 14 UTF-16 units but 7 characters") << repeated(emoji, 7) << false << false;
    QTest::newRow("72 ASCII bytes pass") << repeated(QStringLiteral("a"), 72) << true << false;
    QTest::newRow("73 ASCII bytes") << repeated(QStringLiteral("a"), 73) << true << true;
    // 25 times 3 is 75, which is over 72 although there are only 25 characters.
    QTest::newRow("25 three-byte characters are 75 bytes") << repeated(threeBytes, 25) << true << true;
    // 18 times 4 is 72, exactly at the limit, which still passes.
    QTest::newRow("18 emoji are 72 bytes") << repeated(emoji, 18) << true << false;
  }
  void lengthsCountCodePointsAndBytes() {
    QFETCH(QString, password);
    QFETCH(bool, longEnough);
    QFETCH(bool, tooLong);
    QCOMPARE(isPasswordLongEnough(password), longEnough);
    QCOMPARE(isPasswordTooLong(password), tooLong);
  }

  void usableEmail_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("usable");
    // Spaces around the address do not make it unusable.
    QTest::newRow("plain") << QStringLiteral(" lan@example.com ") << true;
    QTest::newRow("no @") << QStringLiteral("lan.example.com") << false;
    QTest::newRow(".invalid in capitals") << QStringLiteral("lan@EXAMPLE.INVALID") << false;
    // Only the ending of the domain counts, so the same word before the @ is accepted.
    QTest::newRow("invalid inside the name") << QStringLiteral("invalid@example.com") << true;
  }
  void usableEmail() {
    QFETCH(QString, email);
    QFETCH(bool, usable);
    QCOMPARE(isUsableEmail(email), usable);
  }

  void phoneFieldKeepsDigitsPlusAndSpaces() {
    const AllowedCharactersFormatter phone{QString::fromLatin1(phoneCharacters)};
    // Letters, the colon and the hyphen are dropped, while the plus sign and the spaces stay,
    // including the one at the front. The caret starts after 16 characters and must end after the
    // 10 that are left, not at its old position.
    const TextEditingValue pasted = TextEditingValue::collapsedAtEnd(QStringLiteral("tel: +84 90x1-23"));
    const TextEditingValue kept = phone.formatEditUpdate({}, pasted);
    QCOMPARE(kept.text, QStringLiteral(" +84 90123"));
    QCOMPARE(kept.selectionBase, kept.text.size());
  }
};

// Covers the reading of the start reply, which decides between signing in and the sign-up dialog.
// Wrong values and wrong JSON types fail with different exceptions.
class TestOAuthStartResult : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void reads_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("privateEmail");
    QTest::addColumn<QString>("name");
    // For an existing account the ticket and the e-mail are left empty even when the reply has
    // them, so nothing can mistake it for a sign-up.
    QTest::newRow("exists, other keys ignored") << QByteArray(R"({"status":"EXISTS","ticket":"t","email":"a@b.c"})")
                                                << true << QString() << QString() << false << QString();
    QTest::newRow("new with everything")
        << QByteArray(R"({"status":"NEW","ticket":"t-1","email":"a@b.c","is_private_email":true,"name":"Lan"})")
        << false << QStringLiteral("t-1") << QStringLiteral("a@b.c") << true << QStringLiteral("Lan");
    // Only the ticket is required for a new account. A missing e-mail or name becomes an empty
    // string, and a missing private flag becomes false.
    QTest::newRow("new, defaults") << QByteArray(R"({"status":"NEW","ticket":"t-2"})") << false << QStringLiteral("t-2")
                                   << QString() << false << QString();
  }
  void reads() {
    QFETCH(QByteArray, body);
    const OAuthStartResult result = OAuthStartResult::fromJson(nlohmann::json::parse(body.toStdString()));
    QTEST(result.exists, "exists");
    QTEST(result.ticket, "ticket");
    QTEST(result.email, "email");
    QTEST(result.isPrivateEmail, "privateEmail");
    QTEST(result.name, "name");
  }

  void formatErrors_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");  // empty: a JsonFormatError of the key
    QTest::newRow("unknown status") << QByteArray(R"({"status":"PENDING"})")
                                    << QStringLiteral("oauth/start: trạng thái lạ PENDING");
    // A missing status is handled like an unknown one, so the message ends with nothing after its
    // last space.
    QTest::newRow("no status") << QByteArray(R"({})") << QStringLiteral("oauth/start: trạng thái lạ ");
    QTest::newRow("new without ticket") << QByteArray(R"({"status":"NEW","email":"a@b.c"})")
                                        << QStringLiteral("oauth/start: NEW mà không có ticket");
    // An empty ticket is as useless as a missing one and gives the same message.
    QTest::newRow("new with an empty ticket")
        << QByteArray(R"({"status":"NEW","ticket":""})") << QStringLiteral("oauth/start: NEW mà không có ticket");
    // The string "yes" is not converted to a boolean; a wrong type is an error and not a default.
    QTest::newRow("private flag of the wrong type")
        << QByteArray(R"({"status":"NEW","ticket":"t","is_private_email":"yes"})") << QString();
    QTest::newRow("status of the wrong type") << QByteArray(R"({"status":1})") << QString();
  }
  void formatErrors() {
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    const nlohmann::json json = nlohmann::json::parse(body.toStdString());
    if (message.isEmpty()) {
      QVERIFY_THROWS_EXCEPTION(JsonFormatError, OAuthStartResult::fromJson(json));
      return;
    }
    // Written as a try block because the message and its translation are checked as well as the
    // type. QFAIL leaves the function if nothing was thrown.
    try {
      (void)OAuthStartResult::fromJson(json);
      QFAIL("read without a failure");
    } catch (const OAuthStartFormatError& error) {
      // Both checks have to stay inside the handler, since std::current_exception gives this
      // failure only while it is being handled.
      QCOMPARE(QString::fromUtf8(error.what()), message);
      // Shown as the cannot-reach-server text.
      QCOMPARE(registerErrorMessage(std::current_exception(), english()),
               english().text(register_texts::cannotReachServer));
    }
  }
};

// The requests on the stand-in, through the app's ApiClient.
class TestRegistrationRequests : public QObject {
  Q_OBJECT

 private:
  // Replaced for each test and each data row, because Qt calls init and cleanup around every one
  // of them. A reply left in the queue therefore cannot answer the next row.
  std::unique_ptr<ScreenFixture> app_;
  std::shared_ptr<AuthApi> api() { return app_->container->read(authApiProvider); }

  // Sends a fixed, valid registration and keeps whatever it throws, with its type, for the message
  // functions. The result is null if the request succeeds, so callers that need a failure should
  // check that first.
  std::exception_ptr failureOfRegister() {
    try {
      runTask(api()->postRegisterWorker(QStringLiteral("Lan"), QStringLiteral("lan@example.com"),
                                        QStringLiteral("password1"), QStringLiteral("0901"), true, true));
    } catch (...) {
      return std::current_exception();
    }
    return {};
  }

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }
  void init() { app_ = std::make_unique<ScreenFixture>(corvel::test::ScreenOptions{.signedIn = false}); }
  void cleanup() { app_.reset(); }

  void codeRequestWaitOr429_data() {
    // A 429 is not an error for this call: it gives the same result type as a success, so the
    // dialog can open with the remaining wait.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qint64>("retryAfter");
    // The fraction is cut off and not rounded, so 59.9 becomes 59.
    QTest::newRow("enabled with a fractional wait")
        << 200 << QByteArray(R"({"enabled":true,"retry_after":59.9})") << true << qint64(59);
    QTest::newRow("switched off") << 200 << QByteArray(R"({"enabled":false})") << false << qint64(0);
    // The body has no enabled key, and yet a 429 counts as enabled.
    QTest::newRow("429 with a wait") << 429 << QByteArray(R"({"code":"TOO_MANY","retry_after":65})") << true
                                     << qint64(65);
    // Without a wait in the reply the result is 0, so there is nothing to count down.
    QTest::newRow("429 without a wait") << 429 << QByteArray(R"({"code":"TOO_MANY"})") << true << qint64(0);
  }
  void codeRequestWaitOr429() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    app_->standIn->queueReplies("POST", QStringLiteral("/auth/send-email-verification"),
                                {Reply::json(nlohmann::json::parse(body.toStdString()), status)});
    const EmailVerificationResult result = runTask(api()->sendEmailVerification(QStringLiteral("lan@example.com")));
    QTEST(result.enabled, "enabled");
    QTEST(result.retryAfter, "retryAfter");
  }

  // The exception for 429 does not extend to other refusals: a 400 has to reach the caller as a
  // failure.
  void otherCodeRequestFailuresPropagate() {
    app_->standIn->queueReplies("POST", QStringLiteral("/auth/send-email-verification"),
                                {Reply::error(400, QStringLiteral("EMAIL_INVALID"), QStringLiteral("bad"))});
    QVERIFY_THROWS_EXCEPTION(std::exception, runTask(api()->sendEmailVerification(QStringLiteral("x@y.z"))));
  }

  void registerSendsTheFormAsTypedAndLeavesOutAnEmptyPhone() {
    app_->standIn->state().data()["registration"] = {{"email_verification", false}};
    // The stand-in refuses an account without a phone; the body is what matters here.
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             runTask(api()->postRegisterWorker(QStringLiteral("Lan"), QStringLiteral("lan@example.com"),
                                                               QStringLiteral(" pass word "), QString(), true, false)));
    const QList<devservice::Request> sent = app_->standIn->requestsTo("POST", QStringLiteral("/auth/register-worker"));
    // Exactly one request also shows that the refusal was not followed by a second attempt.
    QCOMPARE(sent.size(), 1);
    const nlohmann::json body = sent.first().json();
    QCOMPARE(body.value("password", ""), std::string(" pass word "));
    // An empty phone is left out as a key and not sent as an empty string.
    QVERIFY(!body.contains("phone"));
    // Each default is the opposite of the expected value, so a missing key fails the check. One
    // consent is true and the other false, which would reveal the two being swapped.
    QCOMPARE(body.value("accepted_terms", false), true);
    QCOMPARE(body.value("accepted_privacy", true), false);
  }

  // The code may stand at the top level or inside an error object, and the words may be the error
  // itself or its message. A known code decides the text, then the reply's own words, and the
  // connection text is what remains.
  void registerErrorMessages_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("email taken") << 409 << QByteArray(R"({"error":{"code":"EMAIL_TAKEN"}})")
                                 << english().text(register_texts::emailTaken);
    QTest::newRow("password too short, this form's words") << 400 << QByteArray(R"({"code":"PASSWORD_TOO_SHORT"})")
                                                           << QStringLiteral("Password must be at least 8 characters");
    QTest::newRow("code table") << 400 << QByteArray(R"({"code":"OAUTH_TICKET_INVALID"})")
                                << QStringLiteral(
                                       "Your sign-up session has expired. Press the Google or Apple button again.");
    QTest::newRow("the reply's words") << 400 << QByteArray(R"({"error":"Name has odd characters"})")
                                       << QStringLiteral("Name has odd characters");
    QTest::newRow("the words of an error object")
        << 400 << QByteArray(R"({"error":{"message":"Nope, not today"}})") << QStringLiteral("Nope, not today");
    // With neither a code nor words in the body, the general connection text is shown.
    QTest::newRow("nothing to say") << 500 << QByteArray(R"({})") << english().text(register_texts::cannotReachServer);
  }
  void registerErrorMessages() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    app_->standIn->queueReplies("POST", QStringLiteral("/auth/register-worker"),
                                {Reply::json(nlohmann::json::parse(body.toStdString()), status)});
    const std::exception_ptr failure = failureOfRegister();
    QVERIFY(failure);
    QTEST(registerErrorMessage(failure, english()), "message");
  }

  void verificationMessageFallsBackAndSkipsTheRegistrationCodes() {
    const QString fallback = QStringLiteral("fallback");
    // An exception that did not come from a reply has no text to show, so the caller's fallback is
    // returned unchanged.
    QCOMPARE(verificationErrorMessage(std::make_exception_ptr(std::runtime_error("x")), fallback, english()), fallback);
    app_->standIn->queueReplies("POST", QStringLiteral("/auth/register-worker"),
                                {Reply::json({{"code", "EMAIL_NOT_USABLE"}}, 400)});
    // The same failure goes to both functions, so any difference in the text comes from them and
    // not from the reply.
    const std::exception_ptr failure = failureOfRegister();
    QCOMPARE(registerErrorMessage(failure, english()), english().text(register_texts::emailNotUsable));
    QVERIFY(verificationErrorMessage(failure, fallback, english()) != english().text(register_texts::emailNotUsable));
  }
};

CORVEL_TEST(TestPasswordRules);
CORVEL_TEST(TestOAuthStartResult);
CORVEL_TEST(TestRegistrationRequests);

#include "tst_registration_rules.moc"
