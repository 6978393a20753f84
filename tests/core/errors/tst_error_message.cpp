/*
 * Checks how a failed request becomes a sentence for the user in Vietnamese or English. replyError
 * and noReply build the errors by hand, so no network is involved. The first class covers the
 * readers that take a code, an amount or a wait out of a reply, the second the choice of the
 * sentence, and the third the reading of ISO date-times. Nearly all tests are tables in which a
 * null text, -1 or an invalid date stands for "no result".
 */
#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"
#include "app/core/errors/try_parse_date_time.h"
#include "app/core/errors/wait_duration_text.h"
#include "platform/http/http_error.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QTimeZone>
#include <stdexcept>

using namespace corvel;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpHeaders;
using platform::http::HttpRequest;
using platform::http::HttpResponse;

namespace {

// Both languages are plain objects passed as arguments, so the results do not depend on the
// language of the machine.
const AppLocalizationsVi vi;
const AppLocalizationsEn en;

HttpRequest someRequest() {
  HttpRequest request;
  request.method = "POST";
  request.path = QStringLiteral("/orders");
  return request;
}

// An error with a reply; the body is JSON text (or raw text when it is not JSON).
HttpError replyError(int status, const QByteArray& body, const QByteArray& retryAfter = {}) {
  HttpHeaders headers;
  // A null array means that the header is absent. An empty array that is not null would still add
  // an empty Retry-After.
  if (!retryAfter.isNull()) headers.add("Retry-After", retryAfter);
  HttpResponse response{status, headers, platform::http::decodeBody(body), someRequest()};
  return HttpError(HttpErrorType::badReply, someRequest(), QStringLiteral("reply"), response);
}

// Without a response there is no status and no body, so neither a code nor a wait can be read from
// such an error.
HttpError noReply(HttpErrorType type) { return HttpError(type, someRequest(), QStringLiteral("no reply")); }

// parse throws on malformed text, so only valid JSON may be passed in.
nlohmann::json json(const char* text) { return nlohmann::json::parse(text); }

// A meta type needs a default constructor and a copy constructor. The shared pointer has both,
// whatever HttpError itself offers.
std::shared_ptr<const HttpError> make(HttpError error) { return std::make_shared<const HttpError>(std::move(error)); }

// The last resort, used when no other rule finds a sentence. Many rows below expect it.
const QString connectionVi = QStringLiteral("Không kết nối được máy chủ. Vui lòng kiểm tra mạng và thử lại.");
const QString connectionEn = QStringLiteral("Cannot reach the server. Please check your connection and try again.");

}  // namespace

using ErrorCase = std::shared_ptr<const HttpError>;
Q_DECLARE_METATYPE(ErrorCase)

class ServerErrorTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void readsTheCodeOfEveryBodyShape_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");  // null: none
    QTest::newRow("error object") << QByteArray(R"({"error":{"code":"ORDER_NOT_FOUND","message":"x"}})")
                                  << QStringLiteral("ORDER_NOT_FOUND");
    // Once error is an object, only the code inside it counts. It has none here, and BUSY at the
    // top level is not taken in its place.
    QTest::newRow("error object wins over top-level code")
        << QByteArray(R"({"error":{"message":"x"},"code":"BUSY"})") << QString();
    QTest::newRow("error object with a non-text code") << QByteArray(R"({"error":{"code":5}})") << QString();
    // Here error is a text, so the top-level code is read and comes before that text.
    QTest::newRow("top-level code") << QByteArray(R"({"code":"BUSY","error":"Busy now"})") << QStringLiteral("BUSY");
    // A code field is taken as it stands, even in lower case. The shape matters only where the
    // error text itself has to serve as the code, as in the rows that follow.
    QTest::newRow("top-level code of any shape") << QByteArray(R"({"code":"busy"})") << QStringLiteral("busy");
    QTest::newRow("error text is the code")
        << QByteArray(R"({"error":"ORDER_NOT_FOUND"})") << QStringLiteral("ORDER_NOT_FOUND");
    // The lower limit of length for an error text used as a code: two characters pass, and the
    // single "A" of the next row does not.
    QTest::newRow("two characters") << QByteArray(R"({"error":"A1"})") << QStringLiteral("A1");
    QTest::newRow("one capital letter") << QByteArray(R"({"error":"A"})") << QString();
    QTest::newRow("a sentence") << QByteArray(R"({"error":"Order not found"})") << QString();
    QTest::newRow("lower case") << QByteArray(R"({"error":"order_not_found"})") << QString();
    QTest::newRow("a list") << QByteArray(R"(["ORDER_NOT_FOUND"])") << QString();
    QTest::newRow("a bare text") << QByteArray(R"("ORDER_NOT_FOUND")") << QString();
    QTest::newRow("no body") << QByteArray() << QString();
  }

  void readsTheCodeOfEveryBodyShape() {
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    const std::optional<QString> found = serverErrorCode(platform::http::decodeBody(body));
    // A null code in the row means that none is expected. isNull and not isEmpty is asked, so an
    // empty code would count as a result of its own.
    QCOMPARE(found.has_value(), !code.isNull());
    if (found) QCOMPARE(*found, code);
    // The same body, wrapped in a whole HttpError, has to give the same code as the bare body.
    const std::optional<QString> ofError = errorCodeOf(replyError(400, body));
    QCOMPARE(ofError, found);
  }

  void errorCodeOfNeedsAReply() {
    QVERIFY(!errorCodeOf(noReply(HttpErrorType::connectionError)));
    // The text has the shape of a code, but a plain exception has no reply to read one from.
    QVERIFY(!errorCodeOf(std::runtime_error("ORDER_NOT_FOUND")));
  }

  void readsPositiveAmounts_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("amount");  // -1: none
    QTest::newRow("top level") << QByteArray(R"({"unpaid_amount":50000})") << qint64(50000);
    QTest::newRow("inside error") << QByteArray(R"({"error":{"unpaid_amount":7}})") << qint64(7);
    // Zero does not count as an amount, so the search goes on into error and finds 9.
    QTest::newRow("zero at top, amount inside")
        << QByteArray(R"({"unpaid_amount":0,"error":{"unpaid_amount":9}})") << qint64(9);
    // The fraction is dropped and not rounded: 1500.9 gives 1500 and not 1501.
    QTest::newRow("a fraction is cut") << QByteArray(R"({"unpaid_amount":1500.9})") << qint64(1500);
    // Casting a double this large to qint64 would be undefined behaviour, so the largest value is
    // expected instead.
    QTest::newRow("beyond 64 bits is clamped")
        << QByteArray(R"({"unpaid_amount":1e300})") << std::numeric_limits<qint64>::max();
    // The number is 2^64 - 1, which the JSON library holds as unsigned. A plain cast to qint64
    // would turn it into -1, and the amount would be lost.
    QTest::newRow("unsigned beyond 64 bits is clamped")
        << QByteArray(R"({"unpaid_amount":18446744073709551615})") << std::numeric_limits<qint64>::max();
    QTest::newRow("negative") << QByteArray(R"({"unpaid_amount":-5})") << qint64(-1);
    QTest::newRow("text") << QByteArray(R"({"unpaid_amount":"5000"})") << qint64(-1);
    QTest::newRow("not an object") << QByteArray("[1]") << qint64(-1);
  }

  void readsPositiveAmounts() {
    QFETCH(QByteArray, body);
    QFETCH(qint64, amount);
    const std::optional<qint64> found = positiveAmountField(replyError(400, body), "unpaid_amount");
    // -1 is free to mean "none", because the reader returns only amounts above zero.
    QCOMPARE(found.value_or(-1), amount);
  }

  void readsTheWaitOfARateLimit_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("header");  // null: no Retry-After
    QTest::addColumn<qint64>("seconds");     // -1: none
    // Body and header disagree here, and the body wins: 90 and not 5.
    QTest::newRow("body") << 429 << QByteArray(R"({"retry_after":90})") << QByteArray("5") << qint64(90);
    QTest::newRow("inside error") << 429 << QByteArray(R"({"error":{"retry_after":12}})") << QByteArray() << qint64(12);
    QTest::newRow("header") << 429 << QByteArray("{}") << QByteArray(" 30 ") << qint64(30);
    // Repeated headers arrive joined by a comma. Only the part before the first comma is read, so
    // "20, 40" gives 20.
    QTest::newRow("repeated header, first counts") << 429 << QByteArray("{}") << QByteArray("20, 40") << qint64(20);
    // Retry-After may also hold a date, but it is not turned into a wait. The result is 0, the
    // same as in the next row, where nothing usable was sent.
    QTest::newRow("header that is a date")
        << 429 << QByteArray("{}") << QByteArray("Wed, 21 Oct 2015 07:28:00 GMT") << qint64(0);
    QTest::newRow("nothing usable") << 429 << QByteArray() << QByteArray() << qint64(0);
    // Body and header are those of the first row, yet the result is none: the status decides
    // whether there is a wait at all. None differs from the 0 of a 429 whose wait is unknown.
    QTest::newRow("not a 429") << 503 << QByteArray(R"({"retry_after":90})") << QByteArray("5") << qint64(-1);
  }

  void readsTheWaitOfARateLimit() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, header);
    QFETCH(qint64, seconds);
    QCOMPARE(retryAfterSeconds(replyError(status, body, header)).value_or(-1), seconds);
  }

  void looksLikeErrorCode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("code");
    QTest::newRow("code") << QStringLiteral("SOME_CODE") << true;
    QTest::newRow("padded") << QStringLiteral("  ABCDEF ") << true;
    // The limit is higher than for serverErrorCode, which takes "A1". Here "ABCDE" is refused,
    // while the six letters of the row above pass once their outer spaces are ignored.
    QTest::newRow("five characters") << QStringLiteral("ABCDE") << false;
    QTest::newRow("digit first") << QStringLiteral("1ABCDEF") << false;
    QTest::newRow("words") << QStringLiteral("Not found") << false;
  }

  void looksLikeErrorCode() {
    QFETCH(QString, text);
    QFETCH(bool, code);
    // The slot has the same name and would hide the function inside the class, hence the qualified
    // call.
    QCOMPARE(corvel::looksLikeErrorCode(text), code);
  }
};
CORVEL_TEST(ServerErrorTest);

class ErrorMessageTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void followsTheRulesInOrder_data() {
    QTest::addColumn<ErrorCase>("error");
    QTest::addColumn<QString>("vietnamese");  // null: not checked
    QTest::addColumn<QString>("english");

    QTest::newRow("code table, error object")
        << make(replyError(404, R"({"error":{"code":"ORDER_NOT_FOUND","message":"no"}})"))
        << QStringLiteral("Không tìm thấy đơn này. Hãy làm mới màn hình.")
        << QStringLiteral("This order no longer exists. Please refresh the screen.");
    QTest::newRow("code table, error text")
        << make(replyError(404, R"({"error":"ORDER_NOT_FOUND"})"))
        << QStringLiteral("Không tìm thấy đơn này. Hãy làm mới màn hình.")
        << QStringLiteral("This order no longer exists. Please refresh the screen.");
    // This code has a sentence of its own, so the general 401 text about an expired session must
    // not replace it. The "unknown 401" row below shows the other case.
    QTest::newRow("a known 401 code beats the session text")
        << make(replyError(401, R"({"error":{"code":"INVALID_CREDENTIALS"}})"))
        << QStringLiteral("Email hoặc mật khẩu không đúng.") << QStringLiteral("Invalid email or password.");
    // The null Vietnamese text makes the test check English only in this row.
    QTest::newRow("code table beats 5xx") << make(replyError(503, R"({"code":"BUSY"})")) << QString()
                                          << QStringLiteral(
                                                 "The system is busy because several orders came in at once. Send "
                                                 "again right away — nothing was saved yet.");
    // The server's message comes with spaces around it, and none of its words may reach the user.
    // The expected sentence warns that the earlier attempt may already have been saved.
    QTest::newRow("request id reused")
        << make(replyError(
               409,
               R"({"error":{"code":"IDEMPOTENCY_CONFLICT","message":" client_request_id was already used for a different request "}})"))
        << QStringLiteral(
               "Nội dung đã đổi so với lần gửi trước, và lần gửi trước có thể đã được ghi. Kiểm tra lại rồi bấm gửi "
               "lần nữa nếu vẫn cần.")
        << QStringLiteral(
               "The content changed since the last attempt, and that attempt may already have been saved. Check first, "
               "then send again if you still need to.");
    // The wait is written out in units: 90 s is 60 + 30, so "1 min 30 s".
    QTest::newRow("429 with a wait") << make(replyError(429, R"({"retry_after":90})"))
                                     << QStringLiteral(
                                            "Bạn đã thử quá nhiều lần. Vui lòng đợi 1 phút 30 giây rồi thử lại.")
                                     << QStringLiteral("Too many attempts. Please wait 1 min 30 s and try again.");
    QTest::newRow("429 without a wait") << make(replyError(429, "{}"))
                                        << QStringLiteral("Bạn đã thử quá nhiều lần. Vui lòng đợi một lát rồi thử lại.")
                                        << QStringLiteral("Too many attempts. Please wait a moment and try again.");
    // The last argument is the Retry-After header. The body names no wait, so the 45 s come from
    // there.
    QTest::newRow("RATE_LIMITED with a header wait")
        << make(replyError(429, R"({"error":{"code":"RATE_LIMITED"}})", "45")) << QString()
        << QStringLiteral("Too many attempts. Please wait 45 s and try again.");
    // The code alone leads to the rate-limit sentence. The status is not 429, so no wait is known
    // and the form without a time is used.
    QTest::newRow("RESEND_TOO_SOON without 429")
        << make(replyError(400, R"({"error":{"code":"RESEND_TOO_SOON"}})")) << QString()
        << QStringLiteral("Too many attempts. Please wait a moment and try again.");
    QTest::newRow("413") << make(replyError(413, ""))
                         << QStringLiteral("Dữ liệu gửi lên quá lớn — hãy rút gọn rồi thử lại.")
                         << QStringLiteral("The data sent is too large — shorten it and try again.");
    // The code has no sentence of its own, and the server's "Sign in first" is not shown either:
    // the 401 text comes before the server's words.
    QTest::newRow("unknown 401") << make(replyError(401,
                                                    R"({"error":{"code":"UNAUTHORIZED","message":"Sign in first"}})"))
                                 << QStringLiteral("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.")
                                 << QStringLiteral("Your session has expired. Please sign in again.");
    // The body is not JSON. The status alone picks the sentence, and the HTML stays hidden.
    QTest::newRow("5xx") << make(replyError(502, "<html>bad gateway</html>"))
                         << QStringLiteral("Máy chủ đang gặp sự cố. Vui lòng thử lại sau.")
                         << QStringLiteral("The server is having issues. Please try again shortly.");
    QTest::newRow("connect time-out") << make(noReply(HttpErrorType::connectionTimeout)) << connectionVi
                                      << connectionEn;
    QTest::newRow("receive time-out") << make(noReply(HttpErrorType::receiveTimeout)) << connectionVi << connectionEn;
    QTest::newRow("PASSWORD_CHANGE_REQUIRED")
        << make(replyError(403, R"({"error":{"code":"PASSWORD_CHANGE_REQUIRED"}})"))
        << QStringLiteral("Vì an toàn, bạn cần đặt mật khẩu mới của riêng mình trước khi tiếp tục.")
        << QStringLiteral("For your security, set a new password of your own before continuing.");
    QTest::newRow("FORBIDDEN")
        << make(replyError(403, R"({"error":"FORBIDDEN"})"))
        << QStringLiteral("Tài khoản của bạn không có quyền dùng chức năng này. Hỏi quản lý nếu bạn cần quyền đó.")
        << QStringLiteral("Your account does not have permission for this. Ask your manager if you need that access.");
    // With an unknown code and a status without a sentence of its own, the server's message is
    // shown as it came, so both languages expect the same text.
    QTest::newRow("the server's own words")
        << make(replyError(400, R"({"error":{"code":"SOMETHING_NEW","message":"Bàn đã có khách"}})"))
        << QStringLiteral("Bàn đã có khách") << QStringLiteral("Bàn đã có khách");
    QTest::newRow("the server's own words as the error text")
        << make(replyError(422, R"({"error":"Table is taken"})")) << QStringLiteral("Table is taken")
        << QStringLiteral("Table is taken");
    // An error text shaped like a code would tell the user nothing, so it is held back and the
    // connection text is used.
    QTest::newRow("a bare unknown code is not shown")
        << make(replyError(400, R"({"error":"SOMETHING_NEW"})")) << connectionVi << connectionEn;
    QTest::newRow("a blank message is not shown")
        << make(replyError(400, R"({"error":{"message":"   "}})")) << connectionVi << connectionEn;
    // error is present but null, and the message beside it is not used as a substitute.
    QTest::newRow("a null error") << make(replyError(400, R"({"error":null,"message":"hidden"})")) << connectionVi
                                  << connectionEn;
    QTest::newRow("a body that is not an object")
        << make(replyError(400, R"("just text")")) << connectionVi << connectionEn;
    QTest::newRow("a marked no-retry error has no reply")
        << make(noReply(HttpErrorType::connectionError)) << connectionVi << connectionEn;
    QTest::newRow("cancelled") << make(noReply(HttpErrorType::cancelled)) << connectionVi << connectionEn;
  }

  void followsTheRulesInOrder() {
    QFETCH(ErrorCase, error);
    QFETCH(QString, vietnamese);
    QFETCH(QString, english);
    QCOMPARE(errorMessage(*error, en), english);
    // Vietnamese is compared only in rows that give it; English is compared in each row.
    if (!vietnamese.isNull()) QCOMPARE(errorMessage(*error, vi), vietnamese);
  }

  void theAmountRows_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("vietnamese");
    QTest::addColumn<QString>("english");
    // The code is inside error and the amount beside it at the top level. The rows below put both
    // inside, so the two places have to work independently.
    QTest::newRow("table charge with amount")
        << QByteArray(R"({"error":{"code":"TABLE_CHARGE_UNPAID"},"unpaid_amount":50000})")
        << QStringLiteral("Còn 50.000đ tiền bàn chưa thu. Hãy thu nốt rồi bấm đóng bàn lại.")
        << QStringLiteral("50.000đ of table charge is still unpaid. Collect it, then close the table again.");
    // An amount of 0 is treated as missing, so the sentence without a number is chosen instead of
    // one that says "0đ".
    QTest::newRow("table charge of 0") << QByteArray(R"({"error":{"code":"TABLE_CHARGE_UNPAID","unpaid_amount":0}})")
                                       << QStringLiteral("Chưa thu tiền bàn — phải thu trước khi đóng bàn.")
                                       << QStringLiteral(
                                              "Table charge not collected — collect it before closing the table.");
    // Thousands are grouped with dots in both languages: 1250000 becomes "1.250.000đ".
    QTest::newRow("orders unpaid inside error")
        << QByteArray(R"({"error":{"code":"SESSION_UNPAID_ORDERS","unpaid_amount":1250000}})")
        << QStringLiteral("Còn 1.250.000đ tiền món chưa thu. Hãy thu nốt rồi bấm đóng bàn lại.")
        << QStringLiteral("1.250.000đ of orders is still unpaid. Collect it, then close the table again.");
    QTest::newRow("refund remaining")
        << QByteArray(R"({"error":{"code":"REFUND_EXCEEDS_REMAINING","remaining_amount":20000}})")
        << QStringLiteral("Khoản này đã hoàn một phần — chỉ còn hoàn được tối đa 20.000đ.")
        << QStringLiteral("This payment was partly refunded already — at most 20.000đ can still be refunded.");
    // This code reads remaining_amount. The 20000 stands under unpaid_amount here, so it must not
    // appear in the sentence.
    QTest::newRow("refund remaining, no amount")
        << QByteArray(R"({"error":{"code":"REFUND_EXCEEDS_REMAINING","unpaid_amount":20000}})")
        << QStringLiteral("Khoản này đã hoàn một phần nên số vừa nhập vượt phần còn lại.")
        << QStringLiteral("This payment was partly refunded already, so that amount is more than what is left.");
  }

  void theAmountRows() {
    QFETCH(QByteArray, body);
    QFETCH(QString, vietnamese);
    QFETCH(QString, english);
    const HttpError error = replyError(409, body);
    QCOMPARE(errorMessage(error, vi), vietnamese);
    QCOMPARE(errorMessage(error, en), english);
    // These codes all have a sentence of their own, so the lookup alone has to give the same text
    // as the full errorMessage.
    QCOMPARE(serverErrorMessage(error, en), std::optional<QString>(english));
  }

  void serverErrorMessageOnlyForTableCodes() {
    // Unlike errorMessage, this function has no fallback: an unknown code gives no text at all.
    QVERIFY(!serverErrorMessage(replyError(400, R"({"error":{"code":"SOMETHING_NEW"}})"), en));
    QVERIFY(!serverErrorMessage(std::runtime_error("ORDER_NOT_FOUND"), en));
    // value_or turns a missing result into an empty text, so a failure shows as a plain mismatch.
    QCOMPARE(
        serverErrorMessage(replyError(401, R"({"error":{"code":"SESSION_REVOKED"}})"), vi).value_or(QString()),
        QStringLiteral("Phiên đăng nhập đã kết thúc — có thể do bạn vừa đăng xuất khỏi mọi thiết bị, hoặc vì lý do an "
                       "toàn. Hãy đăng nhập lại; nếu không phải do bạn, hãy đổi mật khẩu."));
  }

  void anythingElseGivesTheConnectionText() {
    QCOMPARE(errorMessage(std::runtime_error("boom"), vi), connectionVi);
    // Rethrowing a null exception_ptr is undefined behaviour, so the null case has to be caught
    // before the error is looked into.
    QCOMPARE(errorMessage(std::exception_ptr(), en), connectionEn);
    // An int is not a std::exception, so a handler for that class alone would let it through.
    QCOMPARE(errorMessage(std::make_exception_ptr(42), en), connectionEn);
    // An HttpError inside an exception_ptr has to be recognised and get the same sentence as when
    // it is passed directly.
    QCOMPARE(errorMessage(std::make_exception_ptr(replyError(401, "")), en),
             QStringLiteral("Your session has expired. Please sign in again."));
  }

  void orderingPaused() {
    const QString withoutTime = QStringLiteral(
        "New orders are paused system-wide, so this order was NOT created. Keep the selected items and send again once "
        "ordering reopens; payments and staff calls keep working.");
    QCOMPARE(orderingPausedMessage(json(R"({"error":{"code":"ORDERING_PAUSED"}})"), en),
             std::optional<QString>(withoutTime));
    // "soon" cannot be read as a time. The sentence without a time is used, and the raw word is
    // not shown.
    QCOMPARE(orderingPausedMessage(json(R"({"code":"ORDERING_PAUSED","reopen_at":"soon"})"), en),
             std::optional<QString>(withoutTime));
    QVERIFY(!orderingPausedMessage(json(R"({"code":"BUSY"})"), en));

    const QDateTime reopen(QDate(2025, 3, 9), QTime(14, 5), QTimeZone::utc());
    // The sentence gives the time in the zone of the machine, so the expected text is converted
    // the same way. Seven hours ahead of UTC, 14:05 becomes "21:05 09/03"; a fixed text would pass
    // in some zones only.
    const QString at = reopen.toLocalTime().toString(QStringLiteral("HH:mm dd/MM"));
    // The status is 503, yet the paused sentence is expected and not the general 5xx one.
    const HttpError error = replyError(503, R"({"code":"ORDERING_PAUSED","reopen_at":"2025-03-09T14:05:00Z"})");
    QCOMPARE(errorMessage(error, vi),
             QStringLiteral("Hệ thống đang tạm ngưng nhận đơn mới nên đơn này CHƯA được tạo. Dự kiến mở lại lúc ") +
                 at + QStringLiteral(" — giữ món đã chọn và gửi lại khi đó; thanh toán và gọi nhân viên vẫn chạy."));
    QCOMPARE(
        errorMessage(error, en),
        QStringLiteral("New orders are paused system-wide, so this order was NOT created. Expected to reopen at ") +
            at +
            QStringLiteral(" — keep the selected items and send again then; payments and staff calls keep working."));
  }

  void waitDurationText_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("vietnamese");
    QTest::addColumn<QString>("english");
    // A negative wait is shown as zero.
    QTest::newRow("negative") << qint64(-5) << QStringLiteral("0 giây") << QStringLiteral("0 s");
    QTest::newRow("59 s") << qint64(59) << QStringLiteral("59 giây") << QStringLiteral("59 s");
    QTest::newRow("60 s") << qint64(60) << QStringLiteral("1 phút") << QStringLiteral("1 min");
    QTest::newRow("90 s") << qint64(90) << QStringLiteral("1 phút 30 giây") << QStringLiteral("1 min 30 s");
    QTest::newRow("120 s") << qint64(120) << QStringLiteral("2 phút") << QStringLiteral("2 min");
    // Below one hour the seconds are kept: 3599 is 59 × 60 + 59.
    QTest::newRow("3599 s") << qint64(3599) << QStringLiteral("59 phút 59 giây") << QStringLiteral("59 min 59 s");
    QTest::newRow("3600 s") << qint64(3600) << QStringLiteral("1 giờ") << QStringLiteral("1 h");
    // From one hour on there are no seconds, and a started minute counts in full: 3601 s is 61
    // minutes, so "1 h 1 min". Rounding down would name a wait that is too short.
    QTest::newRow("3601 s, minutes rounded up")
        << qint64(3601) << QStringLiteral("1 giờ 1 phút") << QStringLiteral("1 h 1 min");
    // Rounding up gives 120 minutes, which has to carry into the hours. Rounding after the hours
    // were split off would give "1 h 60 min".
    QTest::newRow("7199 s") << qint64(7199) << QStringLiteral("2 giờ") << QStringLiteral("2 h");
    // Hours are the largest unit, so a day stays "24 h".
    QTest::newRow("a day") << qint64(86400) << QStringLiteral("24 giờ") << QStringLiteral("24 h");
  }

  void waitDurationText() {
    QFETCH(qint64, seconds);
    QFETCH(QString, vietnamese);
    QFETCH(QString, english);
    QCOMPARE(corvel::waitDurationText(vi, seconds), vietnamese);
    QCOMPARE(corvel::waitDurationText(en, seconds), english);
  }
};
CORVEL_TEST(ErrorMessageTest);

class TryParseDateTimeTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void readsIsoDateTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");  // invalid: none
    const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
      return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
    };
    QTest::newRow("Z") << QStringLiteral("2025-03-09T14:05:00Z") << utc(2025, 3, 9, 14, 5, 0);
    QTest::newRow("lower-case z and t") << QStringLiteral("2025-03-09t14:05:00z") << utc(2025, 3, 9, 14, 5, 0);
    // The offset is taken off to reach UTC: 21:05 at +07:00 is 14:05.
    QTest::newRow("offset") << QStringLiteral("2025-03-09T21:05:00+07:00") << utc(2025, 3, 9, 14, 5, 0);
    QTest::newRow("offset without colon") << QStringLiteral("2025-03-09T21:05:00+0700") << utc(2025, 3, 9, 14, 5, 0);
    QTest::newRow("offset of hours") << QStringLiteral("2025-03-09T10:05:00-04") << utc(2025, 3, 9, 14, 5, 0);
    // 01:30 less seven hours is 18:30 on the day before, so the date has to move with the time.
    QTest::newRow("offset across midnight")
        << QStringLiteral("2025-03-10T01:30:00+07:00") << utc(2025, 3, 9, 18, 30, 0);
    // Fraction digits count from the left: ".5" is 500 ms and not 5 ms.
    QTest::newRow("one fraction digit") << QStringLiteral("2025-03-09T14:05:00.5Z") << utc(2025, 3, 9, 14, 5, 0, 500);
    QTest::newRow("six fraction digits") << QStringLiteral("2025-03-09T14:05:00.123456Z")
                                         << utc(2025, 3, 9, 14, 5, 0, 123);
    // Digits past the third are cut and not rounded, so .987654321 gives 987 and not 988. A comma
    // is accepted as the decimal sign.
    QTest::newRow("nine fraction digits")
        << QStringLiteral("2025-03-09T14:05:00,987654321Z") << utc(2025, 3, 9, 14, 5, 0, 987);
    QTest::newRow("space separator") << QStringLiteral("2025-03-09 14:05:00Z") << utc(2025, 3, 9, 14, 5, 0);
    QTest::newRow("minutes only") << QStringLiteral("2025-03-09T14:05Z") << utc(2025, 3, 9, 14, 5, 0);
    // Without a zone the text is read as local time, and so is the bare date below, which starts
    // at midnight.
    QTest::newRow("local") << QStringLiteral("2025-03-09T14:05:00") << QDateTime(QDate(2025, 3, 9), QTime(14, 5));
    QTest::newRow("date only") << QStringLiteral("2025-03-09") << QDateTime(QDate(2025, 3, 9), QTime(0, 0));
    QTest::newRow("leap day") << QStringLiteral("2024-02-29T00:00:00Z") << utc(2024, 2, 29, 0, 0, 0);

    QTest::newRow("two fraction digits") << QStringLiteral("2025-03-09T14:05:00.25Z") << utc(2025, 3, 9, 14, 5, 0, 250);
    QTest::newRow("a fraction and an offset")
        << QStringLiteral("2025-03-09T21:05:00.007+07:00") << utc(2025, 3, 9, 14, 5, 0, 7);
    // The minutes carry the sign of the hours: 10:35 plus 3 h 30 min is 14:05.
    QTest::newRow("a negative offset with minutes")
        << QStringLiteral("2025-03-09T10:35:00-03:30") << utc(2025, 3, 9, 14, 5, 0);
    QTest::newRow("a space before Z") << QStringLiteral("2025-03-09T14:05:00 Z") << utc(2025, 3, 9, 14, 5, 0);
    QTest::newRow("a new year by the offset") << QStringLiteral("2024-12-31T23:30:00-01:00") << utc(2025, 1, 1, 0, 30, 0);

    // Nine fraction digits are the limit; a tenth makes the whole text invalid instead of being
    // dropped.
    QTest::newRow("ten fraction digits") << QStringLiteral("2025-03-09T14:05:00.1234567890Z") << QDateTime();
    QTest::newRow("empty") << QString() << QDateTime();
    QTest::newRow("words") << QStringLiteral("soon") << QDateTime();
    QTest::newRow("no leap day") << QStringLiteral("2025-02-29") << QDateTime();
    QTest::newRow("month 13") << QStringLiteral("2025-13-01") << QDateTime();
    QTest::newRow("hour 24") << QStringLiteral("2025-03-09T24:00:00Z") << QDateTime();
    QTest::newRow("minute 60") << QStringLiteral("2025-03-09T14:60:00Z") << QDateTime();
    QTest::newRow("offset of 24 hours") << QStringLiteral("2025-03-09T14:05:00+24:00") << QDateTime();
    QTest::newRow("trailing text") << QStringLiteral("2025-03-09T14:05:00Z!") << QDateTime();
    QTest::newRow("a number") << QStringLiteral("1741529100") << QDateTime();
    QTest::newRow("a point without digits") << QStringLiteral("2025-03-09T14:05:00.Z") << QDateTime();
    QTest::newRow("second 60") << QStringLiteral("2025-03-09T14:05:60Z") << QDateTime();
    QTest::newRow("day 0") << QStringLiteral("2025-03-00T14:05:00Z") << QDateTime();
    QTest::newRow("offset minute 60") << QStringLiteral("2025-03-09T14:05:00+07:60") << QDateTime();
    QTest::newRow("text after the offset") << QStringLiteral("2025-03-09T14:05:00+07:00Z") << QDateTime();
    QTest::newRow("digits of another script") << QStringLiteral("2025-03-09T14:05:0\u0661Z") << QDateTime();
    QTest::newRow("short year") << QStringLiteral("25-03-09") << QDateTime();
  }

  void readsIsoDateTimes() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> parsed = tryParseDateTime(text);
    // An invalid QDateTime in the row stands for "no result", so having a value has to agree with
    // isValid.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed) {
      QCOMPARE(*parsed, expected);
      // QDateTime compares moments, so a local and a UTC value can be equal, as 14:05 local is on
      // a machine set to UTC. The time spec is therefore checked separately.
      QCOMPARE(parsed->timeSpec(), expected.timeSpec());
    }
  }
};
CORVEL_TEST(TryParseDateTimeTest);

#include "tst_error_message.moc"
