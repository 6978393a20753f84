#include "platform/http/http_client.h"
#include "tests/support/event_loop_probe.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

using namespace corvel::platform::http;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::runTask;
using corvel::test::StandIn;
using namespace std::chrono_literals;

namespace {

// After call() returns, exactly one of the two is set, which is why tests may read the error once
// they know that there is no response.
struct Outcome {
  std::optional<HttpResponse> response;
  std::optional<HttpError> error;
};

// Only an HttpError becomes part of the outcome. Another exception leaves this function and fails
// the test, so a client that let a foreign exception through would be noticed.
Outcome call(const HttpClient& client, HttpRequest request,
             std::chrono::milliseconds timeout = corvel::test::defaultTaskTimeout) {
  Outcome outcome;
  try {
    outcome.response = runTask(client.fetch(std::move(request)), timeout);
  } catch (const HttpError& error) {
    outcome.error = error;
  }
  return outcome;
}

HttpRequest requestTo(const QByteArray& method, const QString& path) {
  HttpRequest request;
  request.method = method;
  request.path = path;
  return request;
}

// An interceptor whose steps are plain functions; each step it takes is logged as "name:phase".
class Scripted : public Interceptor {
 public:
  // The log is borrowed, not owned: the list has to live as long as the client that holds this
  // interceptor. Several interceptors may share one list, which then shows their common order.
  Scripted(QString name, QStringList* log) : name_(std::move(name)), log_(log) {}

  // A step left empty passes its value on unchanged, so a test sets just the phase it is about.
  // The log entry is written either way, before the function runs, so a step that throws is logged
  // too.
  std::function<RequestStep(HttpRequest)> request;
  std::function<ReplyStep(HttpResponse)> reply;
  std::function<ErrorStep(HttpError)> error;

  QCoro::Task<RequestStep> onRequest(HttpRequest value, HttpClient) override {
    log_->append(name_ + QStringLiteral(":request"));
    // Naming RequestStep gives both branches of the conditional the same type.
    co_return request ? request(std::move(value)) : RequestStep(passOn(std::move(value)));
  }
  QCoro::Task<ReplyStep> onReply(HttpResponse value, HttpClient) override {
    log_->append(name_ + QStringLiteral(":reply"));
    co_return reply ? reply(std::move(value)) : ReplyStep(passOn(std::move(value)));
  }
  QCoro::Task<ErrorStep> onError(HttpError value, HttpClient) override {
    log_->append(name_ + QStringLiteral(":error"));
    co_return error ? error(std::move(value)) : ErrorStep(passOn(std::move(value)));
  }

 private:
  QString name_;
  QStringList* log_;
};

// Sends a request that failed with 401 once more through the whole chain.
class ReplayOn401 : public Interceptor {
 public:
  QCoro::Task<ErrorStep> onError(HttpError error, HttpClient client) override {
    // The mark in the extras ends the loop. The replay passes through this interceptor again, so a
    // second 401 finds "replayed" set and is passed on as an error instead of being sent a third
    // time.
    if (error.status() != 401 || error.request().extras.value(QStringLiteral("replayed")).toBool()) {
      co_return passOn(std::move(error));
    }
    HttpRequest again = error.request();
    again.extras.insert(QStringLiteral("replayed"), true);
    // If the replay fails, fetch() throws and the exception leaves this step, so resolve() is
    // reached with a real response only.
    HttpResponse response = co_await client.fetch(again);
    co_return resolve(std::move(response));
  }
};

// Port 0 lets the system pick a free port. The number has to be read before close(), and once the
// probe is closed a connection to that port is refused.
int freePortWithNothingListening() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const int port = probe.serverPort();
  probe.close();
  return port;
}

}  // namespace

class HttpClientTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QNetworkAccessManager> network_;
  std::unique_ptr<StandIn> standIn_;

  HttpClient client(std::chrono::milliseconds connectTimeout = 10s) {
    return HttpClient(network_.get(), BaseOptions{standIn_->apiBaseUrl(),
                                                  {{"Content-Type", "application/json"}, {"X-Client", "corvel"}},
                                                  connectTimeout});
  }

 private Q_SLOTS:
  void initTestCase() {
    corvel::test::trustTestCa();
    network_ = std::make_unique<QNetworkAccessManager>();
  }
  // QTest calls this before every data row, not just before every test function, so counts of
  // received requests start from zero in each row.
  void init() { standIn_ = std::make_unique<StandIn>(); }
  void cleanup() { standIn_.reset(); }
  void cleanupTestCase() { network_.reset(); }

  void sendsTheBaseAndRequestOptions() {
    standIn_->service().route("POST", QStringLiteral("/api/orders/a%2Fb"), [](const Request&) {
      return Reply::json({{"ok", true}}, 201);
    });
    // The base ends with a slash and the path begins with one, and they must meet as a single
    // slash: "/api/" and "/orders/a%2Fb" give "/api/orders/a%2Fb". The %2F has to stay encoded,
    // because decoded it would split the last segment in two and miss the route.
    HttpClient http(network_.get(), BaseOptions{standIn_->apiBaseUrl() + QStringLiteral("/api/"),
                                                {{"Content-Type", "application/json"}, {"X-Client", "corvel"}},
                                                10s});
    HttpRequest request = requestTo("POST", QStringLiteral("/orders/a%2Fb"));
    // The first value holds characters that mean something in a query: unescaped, "&" would start
    // a new item, "#" would end the query and "+" could be read as a space. The repeated "tag"
    // must arrive as two items in this order, not as one that replaced the other.
    request.query = {{QStringLiteral("q"), QStringLiteral("a b&c=d+e#f")},
                     {QStringLiteral("tag"), QStringLiteral("x")},
                     {QStringLiteral("tag"), QStringLiteral("phở")}};
    // Header names ignore case, so this replaces the default "X-Client" rather than adding a
    // second header.
    request.headers.set("x-client", "override");
    // Extras travel with the request inside the program for interceptors to read. The loop over
    // the sent headers and the check of the body below prove that they do not reach the wire.
    request.extras.insert(QStringLiteral("__secret_extra"), QStringLiteral("never-sent"));
    request.body = nlohmann::json{{"note", "bàn 5"}, {"qty", 2}};

    const HttpResponse response = runTask(http.fetch(request));
    QCOMPARE(response.status, 201);
    QCOMPARE(response.body, nlohmann::json({{"ok", true}}));
    QCOMPARE(response.request.path, request.path);

    const QList<Request> seen = standIn_->service().requestsTo("POST", QStringLiteral("/api/orders/a%2Fb"));
    QCOMPARE(seen.size(), 1);
    const Request& sent = seen.first();
    QCOMPARE(sent.query.allQueryItemValues(QStringLiteral("q"), QUrl::FullyDecoded),
             QStringList{QStringLiteral("a b&c=d+e#f")});
    QCOMPARE(sent.query.allQueryItemValues(QStringLiteral("tag"), QUrl::FullyDecoded),
             (QStringList{QStringLiteral("x"), QStringLiteral("phở")}));
    QCOMPARE(sent.header("X-Client"), QByteArray("override"));
    QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(sent.json(), nlohmann::json({{"note", "bàn 5"}, {"qty", 2}}));
    for (const auto& [name, value] : sent.headers) {
      QVERIFY2(!value.contains("never-sent") && !name.contains("secret"), name.constData());
    }
    QVERIFY(!sent.body.contains("never-sent"));
  }

  void decodesReplyBodies_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");  // the decoded body, dumped
    // Bodies are compared as dumped text because the text keeps the number type: 12000 and 12000.0
    // are equal as JSON values but differ when dumped.
    QTest::newRow("object") << QByteArray(R"({"a":[1,2.5]})") << 200 << QStringLiteral(R"({"a":[1,2.5]})");
    QTest::newRow("list") << QByteArray("[]") << 200 << QStringLiteral("[]");
    QTest::newRow("bare string") << QByteArray(R"("xin chào")") << 200 << QStringLiteral(R"("xin chào")");
    QTest::newRow("bare integer") << QByteArray("12000") << 200 << QStringLiteral("12000");
    QTest::newRow("bare decimal") << QByteArray("12000.0") << 200 << QStringLiteral("12000.0");
    QTest::newRow("empty") << QByteArray() << 204 << QStringLiteral("null");
    // This goes out with a JSON content type like the other bodies that are not empty, so it shows
    // that text which does not parse becomes a JSON string instead of an error.
    QTest::newRow("plain text") << QByteArray("OK then") << 200 << QStringLiteral(R"("OK then")");
    // A broken byte costs its character only: the JSON, and the error's code, survive.
    QTest::newRow("invalid UTF-8 in a string")
        << QByteArray("{\"error\":{\"code\":\"X\",\"message\":\"h\x80\xFEng \xC3\"}}") << 422
        << QStringLiteral("{\"error\":{\"code\":\"X\",\"message\":\"h\uFFFD\uFFFDng \uFFFD\"}}");
    // One more than the largest signed 64-bit integer, 9223372036854775807. It still fits an
    // unsigned one, so it must come out digit for digit and not rounded to a double.
    QTest::newRow("2^63 reaches the readers")
        << QByteArray(R"({"n":9223372036854775808})") << 200 << QStringLiteral(R"({"n":9223372036854775808})");
    // Large, but within the range of a double, so it is kept; the dump writes the exponent with a
    // plus sign.
    QTest::newRow("1e300 reaches the readers")
        << QByteArray(R"({"n":1e300})") << 200 << QStringLiteral(R"({"n":1e+300})");
    // The deepest nesting that is still accepted; the test for refused bodies starts one level
    // further, at 129.
    QTest::newRow("nested 128 deep") << QByteArray(128, '[') + QByteArray(128, ']') << 200
                                     << QString(QString(128, QLatin1Char('[')) + QString(128, QLatin1Char(']')));
    // The 500 brackets are text, so the real depth is 1. A depth check that counted brackets
    // without following the quotes would refuse this body.
    QTest::newRow("brackets inside a string do not nest")
        << "[\"" + QByteArray(500, '[') + "\"]" << 200
        << QString(QStringLiteral("[\"") + QString(500, QLatin1Char('[')) + QStringLiteral("\"]"));
  }

  void decodesReplyBodies() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, expected);
    standIn_->service().route("GET", QStringLiteral("/body"), [bytes, status](const Request&) {
      Reply reply;
      reply.status = status;
      reply.body = bytes;
      if (!bytes.isEmpty()) reply.withHeader("Content-Type", "application/json");
      return reply;
    });
    const Outcome outcome = call(client(), requestTo("GET", QStringLiteral("/body")));
    // The 422 row ends as an error, and its decoded body hangs on the error's response. Taking the
    // response from either side lets one check serve all rows.
    const std::optional<HttpResponse> response = outcome.response ? outcome.response : outcome.error->response();
    QVERIFY(response);
    QCOMPARE(response->status, status);
    // The strict handler throws on invalid UTF-8, so the dump also proves that the broken bytes
    // were replaced when the body was decoded and not just hidden when it is printed.
    QCOMPARE(QString::fromStdString(response->body.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict)),
             expected);
  }

  // A body the client will not take is a bad reply, whatever its status: nested too deep, larger
  // than the limit (refused from its announced length, before it is read), or a number out of range.
  void refusesBodiesItCannotHold_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("nested 129 deep") << QStringLiteral("deep") << 200;
    QTest::newRow("10 000 levels in an error reply") << QStringLiteral("very deep") << 500;
    QTest::newRow("larger than the limit") << QStringLiteral("huge") << 200;
    // A double ends near 1.8e308, so 1e400 has no finite value. The body is refused as a whole
    // rather than handed on with an infinity in it.
    QTest::newRow("1e400") << QStringLiteral("overflow") << 200;
    // Bodies large enough to be read on a worker thread fail the same way.
    QTest::newRow("200 000 levels, read aside") << QStringLiteral("deep aside") << 200;
    QTest::newRow("1e400 in a large body, read aside") << QStringLiteral("overflow aside") << 200;
  }
  void refusesBodiesItCannotHold() {
    QFETCH(QString, kind);
    QFETCH(int, status);
    standIn_->service().route("GET", QStringLiteral("/body"), [kind, status](const Request&) {
      // One level, or one byte in the "huge" case, beyond the limit the client itself uses, so
      // these rows follow the constants if they change.
      if (kind == QLatin1String("deep")) return Reply::deepJson(maxReplyJsonDepth + 1, status);
      if (kind == QLatin1String("very deep")) return Reply::deepJson(10000, status);
      if (kind == QLatin1String("huge")) return Reply::hugeJson(maxReplyBodyBytes + 1, status);
      if (kind == QLatin1String("deep aside")) return Reply::deepJson(200000, status);
      // Both overflow kinds get here. They differ in size only: the second puts 1 MiB of text in
      // front of the same number, so the fault comes at the end of a large body.
      Reply reply = Reply::json(nullptr, status);
      reply.body = R"({"total":1e400})";
      if (kind == QLatin1String("overflow aside")) {
        reply.body = R"({"note":")" + QByteArray(1024 * 1024, 'x') + R"(","total":1e400})";
      }
      return reply;
    });
    const Outcome outcome = call(client(), requestTo("GET", QStringLiteral("/body")));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->type(), HttpErrorType::badReply);
    // The status stays what the server sent, even 200, so the error type and not the status tells
    // that the body was refused. The response is kept with a null body, never a partly read one.
    QCOMPARE(outcome.error->status(), status);
    QVERIFY(outcome.error->response()->body.is_null());
  }

  // A body near the limit is read while the event loop goes on: the window keeps answering.
  void aLargeBodyIsReadWhileTheWindowAnswers() {
    const qint64 size = 30LL * 1024 * 1024;
    standIn_->service().route("GET", QStringLiteral("/list"), [size](const Request&) { return Reply::hugeJson(size); });
    // Empty until the reply has finished. Starting the probe earlier would also count the time
    // this same thread spends writing 30 MB as the server.
    std::optional<corvel::test::EventLoopProbe> probe;
    // Counted from the moment the reply is in: the stand-in writes it on this thread too.
    QObject watch;
    // The connection is tied to the local watch object because the manager outlives this test.
    // Watch is declared after the probe and so destroyed before it, which cuts the connection
    // before the reference in the lambda could dangle.
    QObject::connect(network_.get(), &QNetworkAccessManager::finished, &watch,
                     [&probe](QNetworkReply*) { probe.emplace(); });
    // 30 MB through TLS under the sanitizers, beside other tests: longer than most calls may take.
    const Outcome outcome = call(client(), requestTo("GET", QStringLiteral("/list")), std::chrono::seconds(60));
    QVERIFY(!outcome.error);
    QVERIFY(outcome.response->body.is_array());
    // The number of items shows that the whole list was parsed, so the gap measured below covers
    // real work.
    QVERIFY(outcome.response->body.size() > 30000);
    QVERIFY(probe);
    // The longest pause of the event loop is measured, not the total time: reading may take longer
    // than a second as long as the loop keeps turning.
    QVERIFY2(probe->longestGap() < std::chrono::seconds(1), qPrintable(QString::number(probe->longestGap().count())));
  }

  // Redirects are never followed: the bearer header and the body (a password) would go along.
  void aRedirectIsABadReplyAndGoesNowhere_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("method");
    // Both methods are tried with each status because HTTP stacks treat them differently: after a
    // 303, for example, a client that follows would turn a POST into a GET.
    for (int status : {301, 302, 303, 307, 308}) {
      QTest::addRow("%d, GET", status) << status << QByteArray("GET");
      QTest::addRow("%d, POST", status) << status << QByteArray("POST");
    }
  }
  void aRedirectIsABadReplyAndGoesNowhere() {
    QFETCH(int, status);
    QFETCH(QByteArray, method);
    // A second server plays the redirect target, so a followed redirect would leave a recorded
    // request there. It uses the same test certificate setup as the first, so a followed redirect
    // would not be stopped by a bad certificate instead.
    StandIn elsewhere;
    const QString target = elsewhere.apiBaseUrl() + QStringLiteral("/auth/login");
    standIn_->service().route(method, QStringLiteral("/auth/login"),
                              [status, target](const Request&) { return Reply::redirect(status, target); });
    HttpRequest request = requestTo(method, QStringLiteral("/auth/login"));
    request.headers.set("Authorization", "Bearer secret-token");
    if (method == "POST") request.body = nlohmann::json{{"password", "secret-password"}};

    const Outcome outcome = call(client(), request);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->type(), HttpErrorType::badReply);
    QCOMPARE(outcome.error->status(), status);
    QCOMPARE(standIn_->service().requestsTo(method, QStringLiteral("/auth/login")).size(), 1);
    QVERIFY(elsewhere->requests().isEmpty());
  }

  // Qt sends a request again when its connection drops before the reply; a write must reach the
  // server at most once, so it fails instead.
  void aWriteWhoseConnectionDropsArrivesOnce_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("body");
    QTest::newRow("POST, JSON") << QByteArray("POST") << QStringLiteral("json");
    QTest::newRow("POST, no body") << QByteArray("POST") << QStringLiteral("none");
    QTest::newRow("POST, multipart") << QByteArray("POST") << QStringLiteral("multipart");
    QTest::newRow("PATCH, JSON") << QByteArray("PATCH") << QStringLiteral("json");
    QTest::newRow("DELETE, no body") << QByteArray("DELETE") << QStringLiteral("none");
  }
  void aWriteWhoseConnectionDropsArrivesOnce() {
    QFETCH(QByteArray, method);
    QFETCH(QString, body);
    // Counts runs of the handler, which is what a repeated refund would mean, while requestsTo()
    // counts arrivals. Both have to be 1.
    int processed = 0;
    standIn_->service().route(method, QStringLiteral("/payments/p1/refund"), [&processed](const Request&) {
      ++processed;
      return Reply::json({{"refunded", true}});
    });
    // Ten drops are set up, not one: a request sent again would be processed and dropped as well,
    // so each repeat would raise the count above 1.
    standIn_->service().dropAfterProcessing(method, QStringLiteral("/payments/p1/refund"), 10);
    HttpRequest request = requestTo(method, QStringLiteral("/payments/p1/refund"));
    // The "none" rows match neither condition and leave the body unset, which covers writes that
    // carry nothing to mark them as such except their method.
    if (body == QLatin1String("json")) request.body = nlohmann::json{{"amount", 5000}};
    if (body == QLatin1String("multipart")) {
      MultipartForm form;
      form.addField(QStringLiteral("amount"), QStringLiteral("5000"));
      request.body = form;
    }

    const Outcome outcome = call(client(), request);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->type(), HttpErrorType::connectionError);
    QCOMPARE(processed, 1);
    QCOMPARE(standIn_->service().requestsTo(method, QStringLiteral("/payments/p1/refund")).size(), 1);

    // Once the connection holds, the same write goes through, still once.
    standIn_->service().dropAfterProcessing(method, QStringLiteral("/payments/p1/refund"), 0);
    QVERIFY(call(client(), request).response);
    // One from the dropped attempt and one from this call, so the count goes from 1 to 2.
    QCOMPARE(processed, 2);
  }

  // The bearer header goes out with the request, and nowhere else: not into the request that the
  // reply or the error keeps (providers keep errors in their states).
  void theBearerHeaderIsNotKeptWithTheReply() {
    standIn_->service().route("GET", QStringLiteral("/ok"), [](const Request&) { return Reply::json("ok"); });
    standIn_->service().route("GET", QStringLiteral("/fail"), [](const Request&) {
      return Reply::error(409, QStringLiteral("NO"), QStringLiteral("no"));
    });
    HttpClient http = client();
    QStringList log;
    auto seen = std::make_shared<Scripted>(QStringLiteral("a"), &log);
    std::optional<HttpError> seenError;
    // Keeps a copy of the error as an interceptor sees it and then passes it on, so the test can
    // check that the header is already gone inside the chain and not just in what the caller gets.
    seen->error = [&seenError](HttpError error) -> ErrorStep {
      seenError = error;
      return passOn(std::move(error));
    };
    http.addInterceptor(seen);
    HttpRequest ok = requestTo("GET", QStringLiteral("/ok"));
    ok.headers.set("Authorization", "Bearer secret-token");
    // Copied from the first request with its header, so the two differ in the path only.
    HttpRequest fail = ok;
    fail.path = QStringLiteral("/fail");

    const Outcome answered = call(http, ok);
    const Outcome refused = call(http, fail);
    // All three have to be present before the loop below takes addresses inside them.
    QVERIFY(answered.response && refused.error && seenError);
    // These are the four places where a request is kept: in the response, in the error, in the
    // response inside the error, and in the error the interceptor saw.
    for (const HttpRequest* kept : {&answered.response->request, &refused.error->request(),
                                    &refused.error->response()->request, &seenError->request()}) {
      QVERIFY(!kept->headers.contains("Authorization"));
      // Although the header is gone, the kept request can still tell whether a given value was the
      // one sent. The second check, with another token, rules out an answer that is true for any
      // value.
      QVERIFY(wasSentWithAuthorization(*kept, "Bearer secret-token"));
      QVERIFY(!wasSentWithAuthorization(*kept, "Bearer another-token"));
    }
    for (const Request& sent : standIn_->service().requests()) {
      QCOMPARE(sent.bearerToken(), QStringLiteral("secret-token"));
    }
  }

  // The manager goes away while a request waits for its reply: the request ends, with an error,
  // and the interceptors of the client that is gone are not asked.
  void aRequestEndsWhenItsNetworkManagerIsDestroyed() {
    // Storing the responder without using it leaves the request unanswered for as long as the test
    // needs.
    std::optional<corvel::devservice::Responder> held;
    standIn_->service().routeAsync("GET", QStringLiteral("/held"),
                                   [&held](const Request&, corvel::devservice::Responder r) { held = r; });
    // A manager of its own, because the shared one has to last for the other tests.
    auto network = std::make_unique<QNetworkAccessManager>();
    HttpClient http(network.get(), BaseOptions{standIn_->apiBaseUrl(), {}, 10s});
    QStringList log;
    http.addInterceptor(std::make_shared<Scripted>(QStringLiteral("a"), &log));
    // Shared with the coroutine, so its storage is still there if a failed check ends the test
    // function before the task does.
    auto outcome = std::make_shared<std::optional<HttpErrorType>>();
    // The client and the result go in as parameters, not as captures. Parameters are copied into
    // the coroutine frame, while captures live in the lambda object, a temporary that is gone once
    // this statement ends, though the coroutine is still waiting.
    auto task = [](HttpClient client, std::shared_ptr<std::optional<HttpErrorType>> out) -> QCoro::Task<> {
      try {
        co_await client.get(QStringLiteral("/held"));
      } catch (const HttpError& error) {
        *out = error.type();
      }
    }(http, outcome);
    // The manager may go only after the server has the request; otherwise the test would cover a
    // request that was never sent.
    QTRY_VERIFY(held.has_value());
    network.reset();
    QTRY_VERIFY(outcome->has_value());
    QCOMPARE(**outcome, HttpErrorType::cancelled);
    // There is no "a:error" entry: the error goes straight to the caller.
    QCOMPARE(log, QStringList{QStringLiteral("a:request")});
  }

  void aReplyOtherThan2xxIsABadReplyThatCarriesIt() {
    standIn_->service().route("GET", QStringLiteral("/orders/7"), [](const Request&) {
      return Reply::error(404, QStringLiteral("ORDER_NOT_FOUND"), QStringLiteral("gone"))
          .withHeader("Retry-After", "5");
    });
    HttpRequest request = requestTo("GET", QStringLiteral("/orders/7"));
    request.extras.insert(QStringLiteral("mark"), 7);
    const Outcome outcome = call(client(), request);
    QVERIFY(outcome.error);
    const HttpError& error = *outcome.error;
    QCOMPARE(error.type(), HttpErrorType::badReply);
    QCOMPARE(error.status(), 404);
    QVERIFY(error.response());
    // The header was set as "Retry-After" and is read in lower case, so the lookup must ignore
    // case.
    QCOMPARE(error.response()->headers.value("retry-after"), std::optional<QByteArray>("5"));
    QCOMPARE(error.response()->body["error"]["code"], "ORDER_NOT_FOUND");
    QCOMPARE(error.request().path, QStringLiteral("/orders/7"));
    // The error keeps the request with its extras, which an interceptor needs to recognise a
    // request it has already handled, as ReplayOn401 does.
    QCOMPARE(error.request().extras.value(QStringLiteral("mark")).toInt(), 7);
  }

  void reportsTransportFailuresWithoutAReply_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<HttpErrorType>("type");
    QTest::newRow("refused") << QStringLiteral("refused") << HttpErrorType::connectionError;
    QTest::newRow("dropped") << QStringLiteral("dropped") << HttpErrorType::connectionError;
    QTest::newRow("untrusted certificate") << QStringLiteral("untrusted") << HttpErrorType::badCertificate;
    QTest::newRow("no TLS handshake") << QStringLiteral("held") << HttpErrorType::connectionTimeout;
  }

  void reportsTransportFailuresWithoutAReply() {
    QFETCH(QString, scenario);
    QFETCH(HttpErrorType, type);
    QString base = standIn_->apiBaseUrl();
    if (scenario == QLatin1String("refused")) {
      // The port was free a moment ago and has no listener, so the connection is refused at once
      // and does not run into the time-out.
      base = QStringLiteral("https://127.0.0.1:%1").arg(freePortWithNothingListening());
    } else if (scenario == QLatin1String("dropped")) {
      standIn_->service().route("GET", QStringLiteral("/ping"), [](const Request&) { return Reply::drop(); });
    } else if (scenario == QLatin1String("untrusted")) {
      standIn_ = std::make_unique<StandIn>(StandIn::Certificate::untrusted);
      base = standIn_->apiBaseUrl();
    } else if (scenario == QLatin1String("held")) {
      standIn_->service().holdHandshakes(true);
    }
    // The 300 ms matter to the row whose handshake is held; the other rows fail for their own
    // reason before that.
    const HttpClient http(network_.get(), BaseOptions{base, {}, 300ms});
    QElapsedTimer clock;
    clock.start();
    const Outcome outcome = call(http, requestTo("GET", QStringLiteral("/ping")));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->type(), type);
    // Without a reply there is no response object and the status reads 0, so callers can tell a
    // transport failure from any answer of the server.
    QVERIFY(!outcome.error->response());
    QCOMPARE(outcome.error->status(), 0);
    QVERIFY(!outcome.error->message().isEmpty());
    if (type == HttpErrorType::connectionTimeout) {
      // The lower bound of 250 leaves some room for a timer that fires a little early, and still
      // shows that the client waited. The upper bound is far from the 300 ms so that a busy
      // machine does not fail the row.
      QVERIFY2(clock.elapsed() >= 250 && clock.elapsed() < 5000, QByteArray::number(clock.elapsed()).constData());
    }
  }

  // The connect time-out ends once the connection is up: a reply that takes longer still arrives.
  void theConnectTimeOutDoesNotLimitTheReply() {
    // The reply comes after 700 ms and the client gives a connection 200 ms, so a time-out that
    // went on running after the connect would end this request.
    standIn_->service().route("GET", QStringLiteral("/slow"),
                              [](const Request&) { return Reply::json("late").after(700ms); });
    const HttpResponse response = runTask(client(200ms).get(QStringLiteral("/slow")));
    QCOMPARE(response.body, nlohmann::json("late"));
  }

  // A multipart body is rebuilt for every send: the replay carries the whole form again, and it
  // goes out as multipart even though the default Content-Type is JSON.
  void aReplaySendsTheWholeMultipartFormAgain() {
    int calls = 0;
    standIn_->service().route("POST", QStringLiteral("/upload"), [&calls](const Request&) {
      // The first upload is refused and each later one accepted, so success here depends on the
      // replay.
      return ++calls == 1 ? Reply::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("again"))
                          : Reply::json({{"url", "https://img/1.jpg"}});
    });
    // The buffer starts uninitialised and the loop fills every byte. The values run from 0 to 250
    // and repeat after 251 bytes (i = 9 gives 279 % 251 = 28), so the image contains zero bytes
    // and line breaks that a text-based copy could damage.
    QByteArray image(300 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 31 % 251);
    MultipartForm form;
    form.addField(QStringLiteral("kind"), QStringLiteral("món"));
    form.addFile(QStringLiteral("file"), image, QStringLiteral("ảnh \"1\".jpg"), "image/jpeg");

    HttpClient http = client();
    http.addInterceptor(std::make_shared<ReplayOn401>());
    const HttpResponse response = runTask(http.post(QStringLiteral("/upload"), form));
    QCOMPARE(response.body["url"], "https://img/1.jpg");

    const QList<Request> seen = standIn_->service().requestsTo("POST", QStringLiteral("/upload"));
    QCOMPARE(seen.size(), 2);
    // Both sends get the same checks: a form whose data was used up by the first send would leave
    // the second without its fields or image.
    for (const Request& sent : seen) {
      QVERIFY2(sent.header("Content-Type").startsWith("multipart/form-data; boundary="),
               sent.header("Content-Type").constData());
      QVERIFY(sent.body.contains(QStringLiteral("Content-Disposition: form-data; name=\"kind\"\r\n\r\nmón").toUtf8()));
      QVERIFY(sent.body.contains(QStringLiteral("name=\"file\"; filename=\"ảnh %221%22.jpg\"").toUtf8()));
      QVERIFY(sent.body.contains("Content-Type: image/jpeg"));
      QVERIFY(sent.body.contains(image));
    }
    // A boundary may differ between the sends, so the sizes are compared and not the bytes.
    QCOMPARE(seen[1].body.size(), seen[0].body.size());
  }

  void runsTheInterceptorsInOrderInEachPhase() {
    // Sends the received header back in the body, so one comparison covers the request as it
    // arrived and the reply as it was changed.
    standIn_->service().route("GET", QStringLiteral("/ok"), [](const Request& request) {
      return Reply::json({{"seen", request.header("X-Step").toStdString()}});
    });
    standIn_->service().route("GET", QStringLiteral("/fail"), [](const Request&) {
      return Reply::error(500, QStringLiteral("BOOM"), QStringLiteral("boom"));
    });
    QStringList log;
    auto first = std::make_shared<Scripted>(QStringLiteral("a"), &log);
    auto second = std::make_shared<Scripted>(QStringLiteral("b"), &log);
    first->request = [](HttpRequest request) -> RequestStep {
      request.headers.set("X-Step", "a");
      return passOn(std::move(request));
    };
    // Appends to what the first interceptor left: "a" becomes "ab". In the other order the first
    // would overwrite the header and the server would see "a".
    second->request = [](HttpRequest request) -> RequestStep {
      request.headers.set("X-Step", request.headers.value("X-Step").value_or("") + "b");
      return passOn(std::move(request));
    };
    second->reply = [](HttpResponse response) -> ReplyStep {
      response.body["by"] = "b";
      return passOn(std::move(response));
    };
    HttpClient http = client();
    http.addInterceptor(first);
    http.addInterceptor(second);

    const HttpResponse ok = runTask(http.get(QStringLiteral("/ok")));
    QCOMPARE(ok.body, nlohmann::json({{"seen", "ab"}, {"by", "b"}}));
    // Replies pass through the chain in the order of adding too, not in reverse as in designs
    // where interceptors wrap each other.
    QCOMPARE(log, (QStringList{"a:request", "b:request", "a:reply", "b:reply"}));

    // The log is shared by both calls, so it is emptied to let the next comparison show the failed
    // request alone.
    log.clear();
    const Outcome failed = call(http, requestTo("GET", QStringLiteral("/fail")));
    QVERIFY(failed.error);
    QCOMPARE(failed.error->status(), 500);
    QCOMPARE(log, (QStringList{"a:request", "b:request", "a:error", "b:error"}));
  }

  void aStepCanResolveOrRejectAndEndTheChain_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("status");  // of the outcome; 0 for an error without reply
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("sends");  // requests that reach the stand-in
    QTest::addColumn<QStringList>("log");
    QTest::newRow("request resolved") << QStringLiteral("request-resolve") << 299 << true << 0
                                      << QStringList{"a:request"};
    QTest::newRow("request rejected") << QStringLiteral("request-reject") << 0 << false << 0
                                      << QStringList{"a:request"};
    QTest::newRow("request throws") << QStringLiteral("request-throw") << 0 << false << 0 << QStringList{"a:request"};
    // A rejected reply is final: the error steps are not run for it, so the log ends at "a:reply"
    // although the request did reach the server.
    QTest::newRow("reply rejected") << QStringLiteral("reply-reject") << 0 << false << 1
                                    << QStringList{"a:request", "b:request", "a:reply"};
    QTest::newRow("error resolved") << QStringLiteral("error-resolve") << 299 << true << 1
                                    << QStringList{"a:request", "b:request", "a:error"};
    QTest::newRow("error rejected") << QStringLiteral("error-reject") << 0 << false << 1
                                    << QStringList{"a:request", "b:request", "a:error"};
  }

  void aStepCanResolveOrRejectAndEndTheChain() {
    QFETCH(QString, scenario);
    QFETCH(int, status);
    QFETCH(bool, succeeds);
    QFETCH(int, sends);
    QFETCH(QStringList, log);
    standIn_->service().route("GET", QStringLiteral("/x"), [scenario](const Request&) {
      // The error scenarios need a failed request to get to the error step at all; the others get
      // a real success whose body differs from "canned".
      return scenario.startsWith(QLatin1String("error"))
                 ? Reply::error(503, QStringLiteral("BUSY"), QStringLiteral("busy"))
                 : Reply::json({{"real", true}});
    });
    QStringList steps;
    auto first = std::make_shared<Scripted>(QStringLiteral("a"), &steps);
    auto second = std::make_shared<Scripted>(QStringLiteral("b"), &steps);
    const auto canned = [](const HttpRequest& request) { return HttpResponse{299, {}, "canned", request}; };
    const auto refusal = [](const HttpRequest& request) {
      return HttpError(HttpErrorType::cancelled, request, QStringLiteral("refused by a"));
    };
    if (scenario == QLatin1String("request-resolve")) {
      first->request = [canned](HttpRequest r) -> RequestStep { return resolve(canned(r)); };
    } else if (scenario == QLatin1String("request-reject")) {
      first->request = [refusal](HttpRequest r) -> RequestStep { return reject(refusal(r)); };
    } else if (scenario == QLatin1String("request-throw")) {
      // Not an HttpError, so this checks that the client wraps foreign exceptions: call() would
      // not catch a runtime_error.
      first->request = [](HttpRequest) -> RequestStep { throw std::runtime_error("broken step"); };
    } else if (scenario == QLatin1String("reply-reject")) {
      first->reply = [refusal](HttpResponse r) -> ReplyStep { return reject(refusal(r.request)); };
    } else if (scenario == QLatin1String("error-resolve")) {
      first->error = [canned](HttpError e) -> ErrorStep { return resolve(canned(e.request())); };
    } else if (scenario == QLatin1String("error-reject")) {
      first->error = [refusal](HttpError e) -> ErrorStep { return reject(refusal(e.request())); };
    }
    HttpClient http = client();
    http.addInterceptor(first);
    http.addInterceptor(second);

    const Outcome outcome = call(http, requestTo("GET", QStringLiteral("/x")));
    QCOMPARE(outcome.response.has_value(), succeeds);
    if (succeeds) {
      QCOMPARE(outcome.response->status, status);
      QCOMPARE(outcome.response->body, nlohmann::json("canned"));
    } else if (scenario == QLatin1String("request-throw")) {
      QCOMPARE(outcome.error->type(), HttpErrorType::unknown);
      QVERIFY(outcome.error->message().contains(QLatin1String("broken step")));
    } else {
      QCOMPARE(outcome.error->type(), HttpErrorType::cancelled);
      QCOMPARE(outcome.error->message(), QStringLiteral("refused by a"));
    }
    // The outcome alone could be right even if later steps had run and been ignored; the log and
    // the count of requests rule that out.
    QCOMPARE(steps, log);
    QCOMPARE(standIn_->service().requestsTo("GET", QStringLiteral("/x")).size(), sends);
  }
};
CORVEL_TEST(HttpClientTest);

#include "tst_http_client.moc"
