/*
 * Checks, table by table, how a failed login or a forced sign-out turns into text and into offers
 * on the login screen. Each row describes a failure by kind, status and body; failureOf() builds
 * the exception from it, and the function under test gets that exception just as a caller's catch
 * block would hand it over. The sign-out table skips this step and passes a bare code. The rows
 * matter most in pairs, where the same code comes with another status or the same status with
 * another code.
 */
#include "app/auth/login/login_errors.h"
#include "platform/http/http_error.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <stdexcept>

using namespace corvel;
using corvel::test::connectionError;
using corvel::test::httpErrorWithStatus;

namespace {

// The failures of the tables: "http" (status and body), "connection", or "other".
std::exception_ptr failureOf(const QString& kind, int status, const QByteArray& body) {
  // For "connection" and "other" the status and body are ignored; those rows pass 0 and an empty
  // body.
  if (kind == QLatin1String("connection"))
    return std::make_exception_ptr(connectionError(QStringLiteral("/auth/login")));
  if (kind == QLatin1String("other")) return std::make_exception_ptr(std::runtime_error("something broke"));
  // An empty body becomes a null JSON value, because parsing empty text would throw before the
  // failure is even built.
  const nlohmann::json json = body.isEmpty() ? nlohmann::json() : nlohmann::json::parse(body.toStdString());
  return std::make_exception_ptr(httpErrorWithStatus(status, QStringLiteral("/auth/login"), json));
}

}  // namespace

class LoginErrorsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The bodies carry the code in three shapes, and all must be understood: {"error":{"code":X}},
  // {"code":X} and {"error":X}. The expected texts are plain literals that Qt Test stores as
  // QString from UTF-8, which the Vietnamese rows depend on.
  void messageByFailure_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("vietnamese");
    QTest::addColumn<QString>("expected");

    // The wait stands beside the error object, not inside it. 90 seconds is written as "1 min 30
    // s".
    QTest::newRow("throttled with a wait")
        << "http" << 429 << QByteArray(R"({"error":{"code":"LOGIN_THROTTLED"},"retry_after":90})") << false
        << "Too many wrong passwords for this account. Try again in 1 min 30 s, or sign in with Google/Apple — "
           "those are not locked. Resetting your password unlocks it right away.";
    QTest::newRow("throttled with a wait, vi")
        << "http" << 429 << QByteArray(R"({"code":"LOGIN_THROTTLED","retry_after":45})") << true
        << "Tài khoản này đã nhập sai mật khẩu quá nhiều lần. Thử lại sau 45 giây, hoặc đăng nhập bằng "
           "Google/Apple — hai cách này không bị khoá. Đặt lại mật khẩu sẽ mở khoá ngay.";
    // With no retry_after the sentence about trying again later is left out, instead of naming a
    // wait of zero.
    QTest::newRow("throttled without a wait")
        << "http" << 429 << QByteArray(R"({"error":"LOGIN_THROTTLED"})") << false
        << "Too many wrong passwords for this account. Sign in with Google/Apple — those are not locked — or "
           "reset your password to unlock it right away.";
    // The throttle code counts only together with status 429; on a 400 the general message is
    // used.
    QTest::newRow("throttle code without 429") << "http" << 400 << QByteArray(R"({"error":{"code":"LOGIN_THROTTLED"}})")
                                               << false << "Login failed. Please try again.";
    // A 429 without the throttle code has its own text, which does not speak of wrong passwords.
    // 120 seconds is written as "2 min", with no "0 s" after it.
    QTest::newRow("other 429 with a wait") << "http" << 429 << QByteArray(R"({"retry_after":120})") << false
                                           << "Too many attempts. Please wait 2 min and try again.";
    QTest::newRow("other 429 without a wait")
        << "http" << 429 << QByteArray() << false << "Too many attempts. Please wait a moment and try again.";
    QTest::newRow("invalid credentials") << "http" << 401 << QByteArray(R"({"error":{"code":"INVALID_CREDENTIALS"}})")
                                         << false << "Invalid email or password.";
    QTest::newRow("invalid credentials, vi")
        << "http" << 401 << QByteArray(R"({"error":{"code":"INVALID_CREDENTIALS"}})") << true
        << "Email hoặc mật khẩu không đúng.";
    // With no code in the body, the 401 alone is enough for the wrong-password text.
    QTest::newRow("a bare 401") << "http" << 401 << QByteArray() << false << "Invalid email or password.";
    QTest::newRow("account locked")
        << "http" << 403 << QByteArray(R"({"error":{"code":"ACCOUNT_LOCKED"}})") << false
        << "Your account has been temporarily locked by Corvel. Contact Corvel Support for help.";
    QTest::newRow("store suspended") << "http" << 403 << QByteArray(R"({"code":"STORE_SUSPENDED"})") << true
                                     << "Quán đang tạm ngưng hoạt động nên chưa đăng nhập được.";
    QTest::newRow("google not linked")
        << "http" << 404 << QByteArray(R"({"error":{"code":"GOOGLE_NOT_LINKED"}})") << false
        << "This Google email has no Corvel account yet. Create one with Google on the sign-up screen, or sign in "
           "with your email and password.";
    // An unknown code falls back to the general text, and the code itself is not shown to the
    // user.
    QTest::newRow("unknown code on 500") << "http" << 500 << QByteArray(R"({"error":{"code":"SOMETHING_ODD"}})")
                                         << false << "Login failed. Please try again.";
    QTest::newRow("no reply") << "connection" << 0 << QByteArray() << false
                              << "Cannot reach the server. Please check your connection and try again.";
    QTest::newRow("no reply, vi") << "connection" << 0 << QByteArray() << true
                                  << "Không kết nối được máy chủ. Vui lòng kiểm tra mạng và thử lại.";
    // An exception that is not an HTTP error at all still gets the general text, so the function
    // has an answer for whatever is caught.
    QTest::newRow("not an HTTP failure") << "other" << 0 << QByteArray() << true
                                         << "Đăng nhập thất bại. Vui lòng thử lại.";
  }
  void messageByFailure() {
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, vietnamese);
    QFETCH(QString, expected);
    const AppLocalizationsVi vi;
    const AppLocalizationsEn en;
    // The cast gives both arms of the conditional the same base type; two different localization
    // classes would not convert to each other. Both objects live to the end of the test, so the
    // reference stays valid.
    const AppLocalizations& texts = vietnamese ? static_cast<const AppLocalizations&>(vi) : en;
    QCOMPARE(loginErrorMessage(failureOf(kind, status, body), texts), expected);
  }

  // At most one of the three flags is set in a row, so a failure that leads to one offer must not
  // lead to another.
  void offersByFailure_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("notLinked");
    QTest::addColumn<bool>("throttled");

    QTest::newRow("locked") << "http" << 403 << QByteArray(R"({"error":{"code":"ACCOUNT_LOCKED"}})") << true << false
                            << false;
    QTest::newRow("google") << "http" << 404 << QByteArray(R"({"code":"GOOGLE_NOT_LINKED"})") << false << true << false;
    QTest::newRow("apple") << "http" << 404 << QByteArray(R"({"error":"APPLE_NOT_LINKED"})") << false << true << false;
    // A hidden Apple email is treated like an account that is not linked, although its code
    // differs.
    QTest::newRow("apple hidden") << "http" << 404 << QByteArray(R"({"code":"APPLE_EMAIL_HIDDEN"})") << false << true
                                  << false;
    QTest::newRow("throttled") << "http" << 429 << QByteArray(R"({"code":"LOGIN_THROTTLED"})") << false << false
                               << true;
    // Matches the message table: the throttle code without status 429 is not throttling.
    QTest::newRow("throttle code on 403")
        << "http" << 403 << QByteArray(R"({"code":"LOGIN_THROTTLED"})") << false << false << false;
    QTest::newRow("no reply") << "connection" << 0 << QByteArray() << false << false << false;
    QTest::newRow("other") << "other" << 0 << QByteArray() << false << false << false;
  }
  void offersByFailure() {
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, locked);
    QFETCH(bool, notLinked);
    QFETCH(bool, throttled);
    // One exception is put to all three checks, so none of them may use it up or change it.
    const std::exception_ptr failure = failureOf(kind, status, body);
    QCOMPARE(isAccountLockedError(failure), locked);
    QCOMPARE(isNotLinkedError(failure), notLinked);
    QCOMPARE(isLoginThrottled(failure), throttled);
  }

  // The wrong passwords the screen counts, told by the failure's code, never by its text.
  void wrongCredentialsByCode_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("wrong");
    QTest::newRow("the code") << "http" << 401 << QByteArray(R"({"error":{"code":"INVALID_CREDENTIALS"}})") << true;
    // The code decides whatever the status is, unlike throttling, which needs both.
    QTest::newRow("the code on 400") << "http" << 400 << QByteArray(R"({"code":"INVALID_CREDENTIALS"})") << true;
    QTest::newRow("a bare 401") << "http" << 401 << QByteArray() << true;
    // A different code outweighs the 401. The status decides only when the body gives no code, as
    // in the row above; otherwise a locked account would count as a wrong password.
    QTest::newRow("another code on 401") << "http" << 401 << QByteArray(R"({"code":"ACCOUNT_LOCKED"})") << false;
    QTest::newRow("throttled") << "http" << 429 << QByteArray(R"({"code":"LOGIN_THROTTLED"})") << false;
    QTest::newRow("no reply") << "connection" << 0 << QByteArray() << false;
    QTest::newRow("other") << "other" << 0 << QByteArray() << false;
  }
  void wrongCredentialsByCode() {
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, wrong);
    QCOMPARE(isWrongCredentialsError(failureOf(kind, status, body)), wrong);
  }

  // Four codes have a banner text. An ordinary end of session such as TOKEN_EXPIRED gives none, so
  // the user sees the login screen without an explanation.
  void signOutReasons_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");  // empty: no banner
    QTest::newRow("disabled")
        << "ACCOUNT_DISABLED"
        << "Your store has paused your sign-in at this workplace. Please contact your store manager.";
    QTest::newRow("suspended") << "STORE_SUSPENDED"
                               << "This store is suspended, so you cannot sign in right now.";
    QTest::newRow("locked") << "ACCOUNT_LOCKED"
                            << "Your account has been temporarily locked by Corvel. Contact Corvel Support for help.";
    QTest::newRow("revoked") << "SESSION_REVOKED"
                             << "Your session has ended — possibly because you signed out of all devices, or for "
                                "security reasons. Please sign in again; if this wasn't you, change your password.";
    QTest::newRow("another code") << "TOKEN_EXPIRED"
                                  << "";
  }
  void signOutReasons() {
    QFETCH(QString, code);
    QFETCH(QString, expected);
    const std::optional<QString> text = signOutReasonMessage(code, AppLocalizationsEn());
    // value_or() turns "no banner" into the empty string that the table uses for it.
    QCOMPARE(text.value_or(QString()), expected);
    // Does not depend on the row: when no code is known there must be no banner either.
    QVERIFY(!signOutReasonMessage(std::nullopt, AppLocalizationsEn()));
  }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file, so its
// generated code has to be compiled here.
CORVEL_TEST(LoginErrorsTest);
#include "tst_login_errors.moc"
