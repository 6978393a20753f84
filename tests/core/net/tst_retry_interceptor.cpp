#include "app/core/net/api_client.h"
#include "app/core/net/request_extras.h"
#include "app/core/net/retry_interceptor.h"
#include "tests/core/net/fake_auth_session.h"
#include "tests/core/net/net_test_support.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QNetworkAccessManager>
#include <QTest>

using namespace corvel;
using namespace std::chrono_literals;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::failureOf;
using corvel::test::FakeAuthSession;
using corvel::test::runTask;
using corvel::test::StandIn;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpHeaders;
using platform::http::HttpRequest;
using platform::http::HttpResponse;

namespace {

// A status above 0 adds a response and forces the type to badReply, so `type` counts only when
// status is 0. With 503 and sendTimeout the error is a badReply with a response; with 0 and
// sendTimeout it stays a sendTimeout and has no response.
HttpError failure(const QByteArray& method, int status, HttpErrorType type = HttpErrorType::badReply) {
  HttpRequest request;
  request.method = method;
  request.path = QStringLiteral("/me/shifts");
  std::optional<HttpResponse> response;
  if (status > 0) response = HttpResponse{status, {}, nullptr, request};
  return HttpError(status > 0 ? HttpErrorType::badReply : type, request, QStringLiteral("failed"), response);
}

}  // namespace

class RetryInterceptorTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QNetworkAccessManager> network_;
  std::unique_ptr<StandIn> standIn_;
  std::shared_ptr<FakeAuthSession> session_;
  std::unique_ptr<platform::VirtualScheduler> scheduler_;
  // Requests that left the client's interceptor chain, as its request logger saw them.
  int requestsOut_ = 0;

  ApiClient api(const QString& baseUrl = {}, std::chrono::milliseconds connectTimeout = apiConnectTimeout) {
    ApiClientSettings settings;
    settings.apiBaseUrl = baseUrl.isEmpty() ? standIn_->apiBaseUrl() : baseUrl;
    settings.connectTimeout = connectTimeout;
    // The settings take a bare pointer, so scheduler_ has to outlive the calls that wait on it.
    settings.scheduler = scheduler_.get();
    settings.logSink = [this](const QString& line) {
      if (line.startsWith(QStringLiteral("→ "))) ++requestsOut_;
    };
    return makeApiClient(network_.get(), session_, std::move(settings));
  }

  // The stand-in answers the requests to method and path with these replies, in order.
  void script(const QByteArray& method, const QString& path, QList<Reply> replies) {
    standIn_->service().queueReplies(method, path, std::move(replies));
  }

 private Q_SLOTS:
  void initTestCase() {
    corvel::test::trustTestCa();
    network_ = std::make_unique<QNetworkAccessManager>();
  }
  void init() {
    standIn_ = std::make_unique<StandIn>();
    session_ = std::make_shared<FakeAuthSession>();
    session_->accessToken = QStringLiteral("token-1");
    scheduler_ = std::make_unique<platform::VirtualScheduler>();
    requestsOut_ = 0;
  }
  void cleanup() {
    standIn_.reset();
    session_.reset();
    scheduler_.reset();
  }
  void cleanupTestCase() { network_.reset(); }

  // The retry waits exactly `delay` of virtual time: not sent a millisecond earlier, sent then.
  // `sent` counts the requests that reached the stand-in, when they can reach it.
  void expectRetryAfter(std::chrono::milliseconds delay, const std::function<int()>& sent = {}) {
    // The failure arrives over the real event loop, so a pending timer is the sign that the wait
    // has begun. Advancing sooner would move the clock before there is a timer to move. Qt Test
    // does not run this slot as a test, because `delay` has no default and only slots without
    // parameters are run.
    QTRY_COMPARE(scheduler_->pendingTimers(), 1);
    const int before = sent ? sent() : 0;
    const int out = requestsOut_;
    // For a delay of 300 ms the clock moves 299 ms and then 1 ms, so a wait that is too short
    // fails the first checks and one that is too long fails the later ones.
    scheduler_->advance(delay - 1ms);
    QCOMPARE(scheduler_->pendingTimers(), 1);
    // Gives a retry that was sent too early the chance to show in the counts before they are
    // compared.
    QCoreApplication::processEvents();
    QCOMPARE(requestsOut_, out);  // the retry has not left the client
    if (sent) QCOMPARE(sent(), before);
    scheduler_->advance(1ms);
    QCOMPARE(scheduler_->pendingTimers(), 0);
    QTRY_COMPARE(requestsOut_, out + 1);
  }

  // Every interceptor runs again for a retry: it carries the token current at that moment.
  void aReadThatFailsWith503ThenSucceedsGetsTheSuccessAfter300ms() {
    const QString path = QStringLiteral("/me/shifts");
    script("GET", path,
           {Reply::error(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("busy")),
            Reply::json({{"shifts", nlohmann::json::array()}})});
    const auto sent = [&] { return int(standIn_->service().requestsTo("GET", path).size()); };
    auto call = corvel::test::start(api().get(path));
    // The first request must have arrived with token-1 before the token changes, or both attempts
    // could carry token-2.
    QTRY_COMPARE(sent(), 1);
    session_->accessToken = QStringLiteral("token-2");
    expectRetryAfter(300ms, sent);
    QTRY_VERIFY(call->done);
    QVERIFY(!call->error);
    QCOMPARE(call->value->status, 200);
    // The first attempt is not counted: a request that was sent twice carries 1.
    QCOMPARE(call->value->request.extras.value(request_extras::retryAttempt).toInt(), 1);
    const QList<Request> seen = standIn_->service().requestsTo("GET", path);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].bearerToken(), QStringLiteral("token-1"));
    QCOMPARE(seen[1].bearerToken(), QStringLiteral("token-2"));
  }

  void aReadIsSentAtMostThreeTimes() {
    const QString path = QStringLiteral("/me/shifts");
    const Reply busy = Reply::error(502, QStringLiteral("BAD_GATEWAY"), QStringLiteral("down"));
    // The fourth reply is a trap: a fourth request would receive it and turn the expected failure
    // into a success.
    script("GET", path,
           {busy, busy, Reply::error(504, QStringLiteral("TIMEOUT"), QStringLiteral("slow")),
            Reply::json("never reached")});
    const auto sent = [&] { return int(standIn_->service().requestsTo("GET", path).size()); };
    auto call = corvel::test::start(api().get(path));
    expectRetryAfter(300ms, sent);
    QTRY_COMPARE(sent(), 2);
    expectRetryAfter(900ms, sent);
    QTRY_VERIFY(call->done);
    const std::optional<HttpError> error = corvel::test::httpErrorOf(call);
    QVERIFY(error);
    QCOMPARE(error->status(), 504);  // the last failure
    QCOMPARE(error->request().extras.value(request_extras::retryAttempt).toInt(), 2);
    QCOMPARE(sent(), 3);
    // No timer is left after the third failure, so no further attempt is planned.
    QCOMPARE(scheduler_->pendingTimers(), 0);
  }

  void aReadWhoseConnectionTimesOutThreeTimesFailsWithTheThirdTimeOut() {
    // While handshakes are held no request gets through, so expectRetryAfter is called without
    // `sent` and goes by requestsOut_ alone. Nothing advances the virtual clock for the 100 ms
    // connection limit, which therefore passes in real time; only the 300 ms and 900 ms waits are
    // virtual.
    standIn_->service().holdHandshakes(true);
    auto call = corvel::test::start(api(standIn_->apiBaseUrl(), 100ms).get(QStringLiteral("/me/shifts")));
    expectRetryAfter(300ms);
    expectRetryAfter(900ms);
    QTRY_VERIFY(call->done);
    const std::optional<HttpError> error = corvel::test::httpErrorOf(call);
    QVERIFY(error);
    QCOMPARE(error->type(), HttpErrorType::connectionTimeout);
    QCOMPARE(error->request().extras.value(request_extras::retryAttempt).toInt(), 2);
  }

  // The app's teardown takes the manager while a retry waits: the read fails at once with its
  // first error instead of staying suspended, and is not sent again.
  void aRetryWhoseManagerGoesDuringItsWaitFailsAtOnce() {
    const QString path = QStringLiteral("/me/shifts");
    script("GET", path,
           {Reply::error(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("busy")), Reply::json("never reached")});
    // A manager of its own, because the later tests still need network_.
    auto network = std::make_unique<QNetworkAccessManager>();
    ApiClientSettings settings;
    settings.apiBaseUrl = standIn_->apiBaseUrl();
    settings.scheduler = scheduler_.get();
    auto call = corvel::test::start(makeApiClient(network.get(), session_, std::move(settings)).get(path));
    QTRY_COMPARE(scheduler_->pendingTimers(), 1);
    network.reset();
    // Checked without QTRY on purpose: the call must end while the manager is being destroyed, not
    // in a later turn of the event loop.
    QVERIFY(call->done);
    const std::optional<HttpError> error = corvel::test::httpErrorOf(call);
    QVERIFY(error);
    QCOMPARE(error->status(), 503);
    QCOMPARE(scheduler_->pendingTimers(), 0);
    // One second is well past the 300 ms wait, so a retry that had survived would go out here and
    // make the count 2.
    scheduler_->advance(1s);
    QCoreApplication::processEvents();
    QCOMPARE(standIn_->service().requestsTo("GET", path).size(), 1);
  }

  // The GET rows vary the status, the others the method. A GET that gets 503 is retried in the
  // tests above, so in the 503 rows it is the method that prevents it.
  void failuresThatAreNotRetried_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::newRow("GET 429") << QByteArray("GET") << 429;
    QTest::newRow("GET 404") << QByteArray("GET") << 404;
    QTest::newRow("POST 503") << QByteArray("POST") << 503;
    QTest::newRow("PATCH 503") << QByteArray("PATCH") << 503;
    QTest::newRow("DELETE 503") << QByteArray("DELETE") << 503;
  }

  void failuresThatAreNotRetried() {
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    // The handler answers however many requests come, so a retry would show in the count. The
    // Retry-After header must not bring one about either.
    standIn_->service().route(method, QStringLiteral("/me/shifts"), [status](const Request&) {
      return Reply::error(status, QStringLiteral("NOPE"), QStringLiteral("no")).withHeader("Retry-After", "1");
    });
    HttpRequest request;
    request.method = method;
    request.path = QStringLiteral("/me/shifts");
    const std::optional<HttpError> error = failureOf(api().fetch(request));
    QVERIFY(error);
    QCOMPARE(error->status(), status);
    QCOMPARE(scheduler_->pendingTimers(), 0);
    QCOMPARE(standIn_->service().requestsTo(method, QStringLiteral("/me/shifts")).size(), 1);
  }

  // The two result columns differ only for 429, which is transient but not retried automatically.
  // The rows with status 0 have no response and so test the error type.
  void isTransientError_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<HttpErrorType>("type");
    QTest::addColumn<bool>("transient");
    QTest::addColumn<bool>("retriedAsGet");
    QTest::newRow("429") << 429 << HttpErrorType::badReply << true << false;
    QTest::newRow("500") << 500 << HttpErrorType::badReply << true << true;
    QTest::newRow("599") << 599 << HttpErrorType::badReply << true << true;
    QTest::newRow("400") << 400 << HttpErrorType::badReply << false << false;
    QTest::newRow("401") << 401 << HttpErrorType::badReply << false << false;
    QTest::newRow("connection error") << 0 << HttpErrorType::connectionError << true << true;
    QTest::newRow("connect time-out") << 0 << HttpErrorType::connectionTimeout << true << true;
    QTest::newRow("receive time-out") << 0 << HttpErrorType::receiveTimeout << true << true;
    QTest::newRow("send time-out") << 0 << HttpErrorType::sendTimeout << false << false;
    QTest::newRow("bad certificate") << 0 << HttpErrorType::badCertificate << false << false;
    QTest::newRow("cancelled") << 0 << HttpErrorType::cancelled << false << false;
    QTest::newRow("unknown") << 0 << HttpErrorType::unknown << false << false;
  }

  void isTransientError() {
    QFETCH(int, status);
    QFETCH(HttpErrorType, type);
    QFETCH(bool, transient);
    QFETCH(bool, retriedAsGet);
    // The method is in lower case, so the rows expecting a retry also need "get" to be taken as a
    // GET.
    const HttpError get = failure("get", status, type);
    QCOMPARE(corvel::isTransientError(get), transient);
    QCOMPARE(corvel::isTransientError(std::make_exception_ptr(get)), transient);
    QCOMPARE(shouldAutoRetry(get), retriedAsGet);
    QVERIFY(!shouldAutoRetry(failure("POST", status, type)));
    // This says something only in the rows where the plain error would be retried; there the mark
    // alone must stop it.
    QVERIFY(!shouldAutoRetry(markNoRetry(get)));
  }

  void onlyHttpErrorsAreTransient() {
    // An exception of another type, an empty pointer and a thrown int all count as not transient.
    // The 503 here is a bare number, not the status of a reply.
    QVERIFY(!corvel::isTransientError(std::runtime_error("network down")));
    QVERIFY(!corvel::isTransientError(std::exception_ptr()));
    QVERIFY(!corvel::isTransientError(std::make_exception_ptr(503)));
  }
};
CORVEL_TEST(RetryInterceptorTest);

#include "tst_retry_interceptor.moc"
