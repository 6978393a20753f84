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
using corvel::test::FakeAuthSession;
using corvel::test::StandIn;
using corvel::test::VirtualWaits;
using corvel::test::failureOf;
using corvel::test::runTask;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpHeaders;
using platform::http::HttpRequest;
using platform::http::HttpResponse;

namespace {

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
  std::shared_ptr<VirtualWaits> waits_;
  QList<qint64> arrivals_;  // virtual time of every request the stand-in received

  ApiClient api(const QString& baseUrl = {}, std::chrono::milliseconds connectTimeout = apiConnectTimeout) {
    ApiClientSettings settings;
    settings.apiBaseUrl = baseUrl.isEmpty() ? standIn_->apiBaseUrl() : baseUrl;
    settings.connectTimeout = connectTimeout;
    settings.retryWaits = waits_;
    settings.logSink = [](const QString&) {};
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
    waits_ = std::make_shared<VirtualWaits>();
    arrivals_.clear();
    connect(&standIn_->service(), &devservice::DevService::requestReceived, this,
            [this](const Request&) { arrivals_.append(waits_->now); });
  }
  void cleanup() {
    standIn_.reset();
    session_.reset();
    waits_.reset();
  }
  void cleanupTestCase() { network_.reset(); }

  // Every interceptor runs again for a retry: it carries the token current at that moment.
  void aReadThatFailsWith503ThenSucceedsGetsTheSuccessAfter300ms() {
    script("GET", QStringLiteral("/me/shifts"), {Reply::error(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("busy")),
                                                 Reply::json({{"shifts", nlohmann::json::array()}})});
    waits_->onWait = [this] { session_->accessToken = QStringLiteral("token-2"); };
    const HttpResponse response = runTask(api().get(QStringLiteral("/me/shifts")));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.request.extras.value(request_extras::retryAttempt).toInt(), 1);
    QCOMPARE(waits_->delays, (QList<qint64>{300}));
    QCOMPARE(arrivals_, (QList<qint64>{0, 300}));
    const QList<Request> seen = standIn_->service().requestsTo("GET", QStringLiteral("/me/shifts"));
    QCOMPARE(seen[0].bearerToken(), QStringLiteral("token-1"));
    QCOMPARE(seen[1].bearerToken(), QStringLiteral("token-2"));
  }

  void aReadIsSentAtMostThreeTimes() {
    const Reply busy = Reply::error(502, QStringLiteral("BAD_GATEWAY"), QStringLiteral("down"));
    script("GET", QStringLiteral("/me/shifts"), {busy, busy, Reply::error(504, QStringLiteral("TIMEOUT"), QStringLiteral("slow")),
                                                 Reply::json("never reached")});
    const std::optional<HttpError> error = failureOf(api().get(QStringLiteral("/me/shifts")));
    QVERIFY(error);
    QCOMPARE(error->status(), 504);  // the last failure
    QCOMPARE(error->request().extras.value(request_extras::retryAttempt).toInt(), 2);
    QCOMPARE(waits_->delays, (QList<qint64>{300, 900}));
    QCOMPARE(arrivals_, (QList<qint64>{0, 300, 1200}));
  }

  void aReadWhoseConnectionTimesOutThreeTimesFailsWithTheThirdTimeOut() {
    standIn_->service().holdHandshakes(true);
    const std::optional<HttpError> error = failureOf(api(standIn_->apiBaseUrl(), 100ms).get(QStringLiteral("/me/shifts")));
    QVERIFY(error);
    QCOMPARE(error->type(), HttpErrorType::connectionTimeout);
    QCOMPARE(error->request().extras.value(request_extras::retryAttempt).toInt(), 2);
    QCOMPARE(waits_->delays, (QList<qint64>{300, 900}));
  }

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
    standIn_->service().route(method, QStringLiteral("/me/shifts"), [status](const Request&) {
      return Reply::error(status, QStringLiteral("NOPE"), QStringLiteral("no")).withHeader("Retry-After", "1");
    });
    HttpRequest request;
    request.method = method;
    request.path = QStringLiteral("/me/shifts");
    const std::optional<HttpError> error = failureOf(api().fetch(request));
    QVERIFY(error);
    QCOMPARE(error->status(), status);
    QVERIFY(waits_->delays.isEmpty());
    QCOMPARE(standIn_->service().requestsTo(method, QStringLiteral("/me/shifts")).size(), 1);
  }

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
    const HttpError get = failure("get", status, type);
    QCOMPARE(corvel::isTransientError(get), transient);
    QCOMPARE(corvel::isTransientError(std::make_exception_ptr(get)), transient);
    QCOMPARE(shouldAutoRetry(get), retriedAsGet);
    QVERIFY(!shouldAutoRetry(failure("POST", status, type)));
    QVERIFY(!shouldAutoRetry(markNoRetry(get)));
  }

  void onlyHttpErrorsAreTransient() {
    QVERIFY(!corvel::isTransientError(std::runtime_error("network down")));
    QVERIFY(!corvel::isTransientError(std::exception_ptr()));
    QVERIFY(!corvel::isTransientError(std::make_exception_ptr(503)));
  }
};
CORVEL_TEST(RetryInterceptorTest);

#include "tst_retry_interceptor.moc"
