// The checks of a new password, the proof rule and the messages of the password flows.

#include "app/auth/password/change_password_screen.h"
#include "app/auth/password/password_errors.h"
#include "app/core/l10n/app_localizations.h"
#include "platform/http/http_error.h"
#include "platform/http/http_response.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <stdexcept>

// Runs tables of inputs through the functions behind the password forms and compares the texts and
// choices they return, with no window or server involved. Each `_data` method fills the rows, and
// Qt Test calls the slot of the same name once per row. Failures travel as std::exception_ptr, the
// form in which the message functions take them, and two helpers build them by hand instead of
// sending a request. Expected texts are literals, except for the 429 row, so a change of wording
// fails here as well.
Q_DECLARE_METATYPE(std::exception_ptr)

using namespace corvel;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpHeaders;
using platform::http::HttpRequest;
using platform::http::HttpResponse;

namespace {

const AppLocalizationsEn english;
const AppLocalizationsVi vietnamese;
// Unlike the text of any table row, so getting it back shows that no rule matched.
const QString fallback = QStringLiteral("the fallback");

// Wraps a badReply error in an exception_ptr without throwing it. The status and the body are what
// the message functions tell the rows apart by.
std::exception_ptr replyFailure(int status, const QByteArray& body, const QByteArray& retryAfter = {}) {
  HttpRequest request;
  request.method = "POST";
  request.path = QStringLiteral("/auth/change-password");
  HttpHeaders headers;
  // A null array leaves the header out. An empty but non-null one would still add it, with an
  // empty value.
  if (!retryAfter.isNull()) headers.add("Retry-After", retryAfter);
  HttpResponse response{status, headers, platform::http::decodeBody(body), request};
  return std::make_exception_ptr(HttpError(HttpErrorType::badReply, request, QStringLiteral("reply"), response));
}

// This error carries no response, so there is no status, code or body to read from it.
std::exception_ptr connectionFailure() {
  HttpRequest request;
  request.path = QStringLiteral("/auth/change-password");
  return std::make_exception_ptr(HttpError(HttpErrorType::connectionError, request, QStringLiteral("refused")));
}

}  // namespace

// Q_OBJECT in a .cpp file needs the generated .moc included at the end, or the slots are not found
// and the class does not link.
class PasswordErrorsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void aNewPasswordIsCheckedForLengthThenBytesThenConfirmation_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");  // Vietnamese; empty when it passes
    const QString tooShort = QStringLiteral("Mật khẩu phải có ít nhất 8 ký tự");
    const QString tooLong = QStringLiteral("Mật khẩu quá dài — hãy dùng mật khẩu ngắn hơn.");
    const QString mismatch = QStringLiteral("Mật khẩu xác nhận không khớp");
    // Each emoji is a surrogate pair: 16 UTF-16 units in all, but 8 code points and 32 UTF-8
    // bytes, so the password passes both limits.
    const QString emoji8 = QString(QStringLiteral("😀")).repeated(8);
    QTest::newRow("empty") << QString() << QString() << tooShort;
    QTest::newRow("7 characters") << QStringLiteral("abcdefg") << QStringLiteral("abcdefg") << tooShort;
    QTest::newRow("8 emoji are 8 code points") << emoji8 << emoji8 << QString();
    QTest::newRow("72 bytes") << QString(72, u'a') << QString(72, u'a') << QString();
    QTest::newRow("73 bytes") << QString(73, u'a') << QString(73, u'a') << tooLong;
    // U+1EA1 takes 3 bytes in UTF-8, so 25 of them make 75 bytes, over the limit of 72 although
    // there are just 25 characters.
    QTest::newRow("25 three-byte characters") << QString(25, QChar(0x1EA1)) << QString(25, QChar(0x1EA1)) << tooLong;
    // Both faults are present here, 5 characters and a different confirmation, and the length is
    // the one reported.
    QTest::newRow("too short before mismatch") << QStringLiteral("short") << QStringLiteral("other") << tooShort;
    QTest::newRow("mismatch") << QStringLiteral("password1") << QStringLiteral("password2") << mismatch;
    // The trailing space is not trimmed: 10 characters against 9 is a mismatch.
    QTest::newRow("spaces count as typed") << QStringLiteral("pass word ") << QStringLiteral("pass word") << mismatch;
  }
  void aNewPasswordIsCheckedForLengthThenBytesThenConfirmation() {
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    const std::optional<TextPair> problem = newPasswordProblem(password, confirmation);
    // No problem maps to an empty string, which is how a passing row is written.
    QCOMPARE(problem ? vietnamese.text(*problem) : QString(), message);
  }

  // The age limit is exclusive: 239 s is used and 240 s is not. The last three rows have a proof
  // well within the limit or none, so the age is not what rejects them.
  void aProofIsUsedOnlyWhenForcedEmptyAndYoung_data() {
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("ageSeconds");  // -1: no proof
    QTest::addColumn<bool>("used");
    QTest::newRow("forced, empty, 239 s") << true << QString() << 239 << true;
    QTest::newRow("forced, empty, 240 s") << true << QString() << 240 << false;
    QTest::newRow("forced, typed current") << true << QStringLiteral("temp") << 10 << false;
    QTest::newRow("voluntary") << false << QString() << 10 << false;
    QTest::newRow("no proof") << true << QString() << -1 << false;
  }
  void aProofIsUsedOnlyWhenForcedEmptyAndYoung() {
    QFETCH(bool, forced);
    QFETCH(QString, current);
    QFETCH(int, ageSeconds);
    QFETCH(bool, used);
    // A fixed time, passed in as "now", makes the age exact: 239 s before it is 09:56:01, whatever
    // the clock says.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00"), Qt::ISODate);
    std::optional<ReauthProof> proof;
    if (ageSeconds >= 0)
      proof = ReauthProof{QStringLiteral("google"), QStringLiteral("secret"), now.addSecs(-ageSeconds)};
    const std::optional<ReauthProof> chosen = proofToUse(forced, current, proof, now);
    QCOMPARE(chosen.has_value(), used);
    // The compare above leaves the test on a difference, so chosen holds a value when this reads
    // it.
    if (used) QCOMPARE(chosen->reauthSecret, QStringLiteral("secret"));
  }

  void theFlowMessageTakesTheFirstRuleThatMatches_data() {
    // Qt Test stores column values as metatypes, hence the declaration of std::exception_ptr at
    // the top.
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("429 with its wait") << replyFailure(429, R"({"retry_after":30})") << QStringLiteral("");
    // The code sits inside "error" here and at the top level in the next row; both places are
    // read.
    QTest::newRow("PASSWORD_TOO_WEAK is the platform-role text")
        << replyFailure(400, R"({"error":{"code":"PASSWORD_TOO_WEAK"}})")
        << QStringLiteral(
               "This account has a Corvel platform role (support / affiliate), so the new password must be at "
               "least 12 characters. Enter a longer password and try again.");
    QTest::newRow("the shared code table") << replyFailure(400, R"({"code":"RESET_CODE_EXPIRED"})")
                                           << QStringLiteral("That reset code has expired. Please request a new one.");
    QTest::newRow("not an HTTP error") << std::make_exception_ptr(std::runtime_error("boom")) << fallback;
    QTest::newRow("no reply") << connectionFailure() << fallback;
    // The server's own text is shown as it came, in Vietnamese even though the English texts are
    // passed in.
    QTest::newRow("a plain error text") << replyFailure(400, R"({"error":"Tài khoản bị khoá"})")
                                        << QStringLiteral("Tài khoản bị khoá");
    QTest::newRow("an error message") << replyFailure(400, R"({"error":{"message":"Try later"}})")
                                      << QStringLiteral("Try later");
    // "detail" is not among the fields read, so this reply ends at the fallback.
    QTest::newRow("nothing to show") << replyFailure(500, R"({"detail":"x"})") << fallback;
  }
  void theFlowMessageTakesTheFirstRuleThatMatches() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, message);
    const QString shown = passwordFlowErrorMessage(failure, english, fallback);
    // A row without a literal text is checked by its properties instead.
    if (message.isEmpty()) {
      // The 429 text carries the wait; its exact words belong to the shared table.
      QVERIFY(shown != fallback);
      QVERIFY(!shown.isEmpty());
      // The second call has another fallback but gives the same text, so the text cannot come from
      // the fallback.
      QCOMPARE(shown, passwordFlowErrorMessage(replyFailure(429, R"({"retry_after":30})"), english, QString()));
      return;
    }
    QCOMPARE(shown, message);
  }

  // The three codes with dropsProof set mean that the proof itself was refused. REAUTH_REQUIRED
  // shares their prefix but gets a general text and leaves the proof in place, so the prefix alone
  // does not decide.
  void theChangeMessageReadsTheReauthCodesFirst_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("dropsProof");
    QTest::newRow("identity mismatch")
        << replyFailure(401, R"({"error":{"code":"REAUTH_IDENTITY_MISMATCH"}})")
        << QStringLiteral(
               "Tài khoản Google/Apple này không khớp với tài khoản đang đăng nhập — hãy chọn đúng tài khoản.")
        << true;
    QTest::newRow("invalid") << replyFailure(401, R"({"code":"REAUTH_TOKEN_INVALID"})")
                             << QStringLiteral("Xác minh đã quá hạn — hãy xác minh lại.") << true;
    QTest::newRow("stale") << replyFailure(401, R"({"code":"REAUTH_TOKEN_STALE"})")
                           << QStringLiteral("Xác minh đã quá hạn — hãy xác minh lại.") << true;
    QTest::newRow("another REAUTH_ code") << replyFailure(401, R"({"code":"REAUTH_REQUIRED"})")
                                          << QStringLiteral("Không xác nhận được. Kiểm tra lại rồi thử lại.") << false;
    QTest::newRow("wrong password") << replyFailure(400, R"({"code":"WRONG_PASSWORD"})")
                                    << QStringLiteral("Mật khẩu hiện tại không đúng.") << false;
    // A lost connection has its own text here, while passwordFlowErrorMessage answers the same
    // failure with the caller's fallback.
    QTest::newRow("no connection") << connectionFailure()
                                   << QStringLiteral("Không kết nối được máy chủ. Vui lòng kiểm tra mạng và thử lại.")
                                   << false;
  }
  void theChangeMessageReadsTheReauthCodesFirst() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, message);
    QFETCH(bool, dropsProof);
    // Both functions read the same failure, so the text shown and the decision to drop the proof
    // are checked together.
    QCOMPARE(changePasswordErrorMessage(failure, vietnamese), message);
    QCOMPARE(rejectsReauthProof(failure), dropsProof);
  }
};

CORVEL_TEST(PasswordErrorsTest);
#include "tst_password_errors.moc"
