#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"
#include "app/core/net/api_client.h"
#include "app/core/net/idempotency_key.h"
#include "app/core/net/request_extras.h"
#include "devservice/routes.h"
#include "tests/core/net/fake_auth_session.h"
#include "tests/core/net/net_test_support.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using namespace corvel;
using namespace std::chrono_literals;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::done;
using corvel::test::failureOf;
using corvel::test::FakeAuthSession;
using corvel::test::httpErrorOf;
using corvel::test::runTask;
using corvel::test::StandIn;
using corvel::test::start;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpRequest;
using platform::http::HttpResponse;
using platform::http::MultipartForm;

class AuthInterceptorTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QNetworkAccessManager> network_;
  std::unique_ptr<StandIn> standIn_;
  // Shared with the client, so a change made by a test, a route handler or onRefreshed is seen by
  // requests already under way.
  std::shared_ptr<FakeAuthSession> session_;
  // Time stands still here until a test advances it, so a retry that waits shows up as a pending
  // timer instead of slowing the test down.
  std::unique_ptr<platform::VirtualScheduler> scheduler_;
  // Counts the calls of the client's clearIpv6Cache hook, which is replaced here and leaves the
  // real cache alone.
  int ipv6Clears_ = 0;

  ApiClient api(const QString& baseUrl = {}, std::chrono::milliseconds connectTimeout = apiConnectTimeout) {
    ApiClientSettings settings;
    settings.apiBaseUrl = baseUrl.isEmpty() ? standIn_->apiBaseUrl() : baseUrl;
    settings.connectTimeout = connectTimeout;
    settings.clearIpv6Cache = [this] { ++ipv6Clears_; };
    settings.scheduler = scheduler_.get();
    settings.logSink = [](const QString&) {};
    return makeApiClient(network_.get(), session_, std::move(settings));
  }

  // Gives the recorded requests in the order they arrived. A replay is an entry of its own, so one
  // call that was refreshed and sent again counts as two.
  QList<Request> requests(const QByteArray& method, const QString& path) const {
    return standIn_->service().requestsTo(method, path);
  }

  void answer401(const QByteArray& method, const QString& path, const QString& code) {
    standIn_->service().route(
        method, path, [code](const Request&) { return Reply::error(401, code, QStringLiteral("not signed in")); });
  }

 private Q_SLOTS:
  void initTestCase() {
    corvel::test::trustTestCa();
    network_ = std::make_unique<QNetworkAccessManager>();
  }
  // Runs after a test's _data function has filled the table and before each of its rows, so what
  // one row sets on the session cannot reach the next.
  void init() {
    standIn_ = std::make_unique<StandIn>();
    session_ = std::make_shared<FakeAuthSession>();
    scheduler_ = std::make_unique<platform::VirtualScheduler>();
    ipv6Clears_ = 0;
  }
  void cleanup() {
    standIn_.reset();
    session_.reset();
    scheduler_.reset();
  }
  void cleanupTestCase() { network_.reset(); }

  // The request keeps the generation it was sent under, here 41, in its extras. The client
  // compares it with the session's current one when a refusal comes back, which is what the rows
  // called "an earlier sign-in" further down rely on.
  void stampsTheGenerationAndTheBearerToken() {
    session_->accessToken = standIn_->issueToken();
    session_->generationValue = 41;
    const HttpResponse response = runTask(api().get(QStringLiteral("/auth/me")));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body["id"], StandIn::demoStaffId);
    QCOMPARE(response.request.extras.value(request_extras::phienGui).toLongLong(), 41);

    const QList<Request> seen = requests("GET", QStringLiteral("/auth/me"));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].header("Authorization"), QByteArray("Bearer " + session_->accessToken->toLatin1()));
    QCOMPARE(seen[0].header("Content-Type"), QByteArray("application/json"));
    QVERIFY(!seen[0].hasHeader("ngrok-skip-browser-warning"));
    // The generation is for the client's own use: it is read from the extras above, and no header
    // with a leading double underscore may reach the server.
    for (const auto& [name, value] : seen[0].headers) QVERIFY2(!name.startsWith("__"), name.constData());
  }

  // Without a token the request goes out bare and the server's 401 follows the usual rules.
  void withoutATokenNoAuthorizationIsSent() {
    // Both fields are needed to be signed out. With staff false alone the session counts as still
    // restoring, and a 401 would start a refresh.
    session_->staff = false;
    session_->unauthenticated = true;
    const std::optional<HttpError> error = failureOf(api().get(QStringLiteral("/auth/me")));
    QVERIFY(error);
    QCOMPARE(error->status(), 401);
    QVERIFY(!requests("GET", QStringLiteral("/auth/me")).value(0).hasHeader("Authorization"));
    QCOMPARE(session_->refreshCalls, 0);
  }

  // Two requests with the expired token get two 401s, both ask for a refresh, one exchange serves
  // them, and each is sent again: refreshCalls is 2, exchanges 1, and the server sees 4 requests.
  void concurrentUnauthorizedRequestsShareOneRefreshAndEachReplays() {
    session_->accessToken = QStringLiteral("expired");
    // Keeps the refresh open until both calls have joined it. If it ended earlier, the second 401
    // would find a newer token stored and be replayed without asking, and refreshCalls would be 1.
    session_->holdUntilCallers = 2;
    QString fresh;
    session_->onRefreshed = [this, &fresh] {
      fresh = standIn_->issueToken();
      session_->accessToken = fresh;
    };
    const ApiClient client = api();
    auto first = start(client.get(QStringLiteral("/auth/me")));
    // The query parameter tells the two calls apart and shows below that a replay keeps its query.
    auto second = start(client.get(QStringLiteral("/auth/me"), {{QStringLiteral("n"), QStringLiteral("2")}}));
    QTRY_VERIFY(done(first) && done(second));
    QVERIFY(!first->error && !second->error);
    QCOMPARE(first->value->status, 200);
    QCOMPARE(second->value->status, 200);
    QVERIFY(first->value->request.extras.value(request_extras::retried).toBool());
    QCOMPARE(second->value->request.query.value(0).second, QStringLiteral("2"));

    QCOMPARE(session_->exchanges, 1);
    QCOMPARE(session_->refreshCalls, 2);
    const QList<Request> seen = requests("GET", QStringLiteral("/auth/me"));
    // Both originals come before both replays, since the refresh cannot end until both 401s have
    // arrived. The checks by index depend on that.
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen[0].bearerToken(), QStringLiteral("expired"));
    QCOMPARE(seen[1].bearerToken(), QStringLiteral("expired"));
    QCOMPARE(seen[2].bearerToken(), fresh);
    QCOMPARE(seen[3].bearerToken(), fresh);
  }

  // The rows cover the reasons to pass a 401 on untouched: the path, the reply's code, the state
  // of the request and the state of the session. The last two are counter-examples that do
  // refresh, so a client that never refreshed would fail too.
  void unauthorizedRepliesThatMustNotRefresh_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("refreshes");
    const QString unauthorized = QStringLiteral("UNAUTHORIZED");
    QTest::newRow("wrong password") << QByteArray("POST") << "/auth/login"
                                    << "INVALID_CREDENTIALS"
                                    << "" << false;
    QTest::newRow("refresh") << QByteArray("POST") << "/auth/refresh"
                             << "SESSION_REVOKED"
                             << "" << false;
    QTest::newRow("google") << QByteArray("POST") << "/auth/google" << unauthorized << "" << false;
    QTest::newRow("apple") << QByteArray("POST") << "/auth/apple" << unauthorized << "" << false;
    QTest::newRow("oauth start") << QByteArray("POST") << "/auth/oauth/start" << unauthorized << "" << false;
    QTest::newRow("oauth sign-up") << QByteArray("POST") << "/auth/register-worker/oauth" << unauthorized << ""
                                   << false;
    QTest::newRow("biometric sign-in") << QByteArray("POST") << "/auth/sinh-trac/dang-nhap" << unauthorized << ""
                                       << false;
    QTest::newRow("biometric revoke") << QByteArray("POST") << "/auth/sinh-trac/huy" << unauthorized << "" << false;
    QTest::newRow("account deletion") << QByteArray("DELETE") << "/me/account" << unauthorized << "" << false;
    QTest::newRow("re-authentication code") << QByteArray("POST") << "/me/password"
                                            << "REAUTH_WRONG_PASSWORD"
                                            << "" << false;
    QTest::newRow("already replayed") << QByteArray("GET") << "/me/tasks" << unauthorized << "retried" << false;
    QTest::newRow("an earlier sign-in") << QByteArray("GET") << "/me/tasks" << unauthorized << "stale" << false;
    QTest::newRow("signed out") << QByteArray("GET") << "/me/tasks" << unauthorized << "signed-out" << false;
    // The path starts with the exempt /auth/login but is not equal to it, so matching by prefix
    // would fail this row.
    QTest::newRow("exempt paths match exactly")
        << QByteArray("POST") << "/auth/login/extra" << unauthorized << "" << true;
    QTest::newRow("restoring, nobody signed in yet")
        << QByteArray("GET") << "/me/tasks" << unauthorized << "restoring" << true;
  }

  // One request per row, whatever the row expects: what differs is whether the session was asked
  // for a refresh and whether the server's own 401 reaches the caller.
  void unauthorizedRepliesThatMustNotRefresh() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, code);
    QFETCH(QString, scenario);
    QFETCH(bool, refreshes);
    session_->accessToken = QStringLiteral("token");
    // A refresh that fails for a passing reason is not followed by a replay. The two refreshing
    // rows therefore also end with one recorded request, and the count below holds for all rows.
    session_->refreshOutcome = {RefreshOutcome::Result::transient, std::nullopt};
    // The handler runs after the request was stamped and before its reply is read, so raising the
    // generation here makes the request belong to an earlier sign-in.
    standIn_->service().route(method, path, [this, code, scenario](const Request&) {
      if (scenario == QLatin1String("stale")) ++session_->generationValue;  // signed out and in meanwhile
      return Reply::error(401, code, QStringLiteral("not signed in"));
    });
    // Staff is false in both cases; unauthenticated alone separates a session that has ended from
    // one still being restored, whose 401 is worth a refresh.
    if (scenario == QLatin1String("signed-out")) {
      session_->staff = false;
      session_->unauthenticated = true;
    } else if (scenario == QLatin1String("restoring")) {
      session_->staff = false;
    }
    HttpRequest request;
    request.method = method;
    request.path = path;
    // Sets by hand the mark that the client puts on a replay, so this first send is treated as one
    // that already had its refresh.
    if (scenario == QLatin1String("retried")) request.extras.insert(request_extras::retried, true);

    const std::optional<HttpError> error = failureOf(api().fetch(request));
    QVERIFY(error);
    QCOMPARE(session_->refreshCalls, refreshes ? 1 : 0);
    QCOMPARE(requests(method, path).size(), 1);
    // In the refreshing rows the transient outcome replaces the 401 with a connection error, so
    // type, status and code are compared only where the reply passes through.
    if (!refreshes) {
      QCOMPARE(error->type(), HttpErrorType::badReply);
      QCOMPARE(error->status(), 401);
      QCOMPARE(errorCodeOf(*error), std::optional<QString>(code));
    }
    QVERIFY(session_->signOutReasons.isEmpty());
  }

  // However many requests saw the rejected refresh, the user ends signed out with its reason,
  // and every caller still gets its 401.
  void aRejectedRefreshSignsOutWithItsReason() {
    session_->accessToken = QStringLiteral("expired");
    session_->refreshOutcome = {RefreshOutcome::Result::invalidToken, QStringLiteral("SESSION_REVOKED")};
    // All three calls have to share the one rejected exchange, or a later 401 would meet a session
    // that is already signed out.
    session_->holdUntilCallers = 3;
    const ApiClient client = api();
    QList<corvel::test::Started<HttpResponse>> calls;
    for (int i = 0; i < 3; ++i) calls.append(start(client.get(QStringLiteral("/auth/me"))));
    QTRY_VERIFY(std::all_of(calls.begin(), calls.end(), [](const auto& call) { return call->done; }));
    for (const auto& call : calls) {
      const std::optional<HttpError> error = httpErrorOf(call);
      QVERIFY(error);
      QCOMPARE(error->status(), 401);
      QCOMPARE(error->type(), HttpErrorType::badReply);
    }
    QCOMPARE(session_->exchanges, 1);
    QVERIFY(!session_->staff);
    QVERIFY(!session_->signOutReasons.isEmpty());
    // More than one of the three callers may report the sign-out, so the number of entries is left
    // open and each is checked for the reason. One entry without it could overwrite the reason
    // shown to the user.
    for (const std::optional<QString>& reason : session_->signOutReasons) {
      QCOMPARE(reason, std::optional<QString>(QStringLiteral("SESSION_REVOKED")));
    }
    QCOMPARE(session_->signOutReason, std::optional<QString>(QStringLiteral("SESSION_REVOKED")));
    // Three requests for three calls: a rejected refresh leaves nothing to replay with.
    QCOMPARE(requests("GET", QStringLiteral("/auth/me")).size(), 3);
  }

  // A refresh that failed for a passing reason leaves the session alone and turns the 401 into a
  // connection error that is not retried.
  void aTransientRefreshGivesAConnectionErrorThatIsNotRetried() {
    session_->accessToken = QStringLiteral("expired");
    session_->refreshOutcome = {RefreshOutcome::Result::transient, std::nullopt};
    const std::optional<HttpError> error = failureOf(api().get(QStringLiteral("/auth/me")));
    QVERIFY(error);
    QCOMPARE(error->type(), HttpErrorType::connectionError);
    // The 401 is dropped from the error, so the message below speaks of the connection and not of
    // a refused sign-in.
    QVERIFY(!error->response());
    // A read that fails with a connection error is otherwise sent up to three times, as
    // connectionFailuresClearTheIpv6Cache shows. Without this mark the same expired token would go
    // out again and start more refreshes.
    QVERIFY(error->request().extras.value(request_extras::noRetry).toBool());
    QCOMPARE(errorMessage(*error, AppLocalizationsEn()),
             QStringLiteral("Cannot reach the server. Please check your connection and try again."));
    QCOMPARE(requests("GET", QStringLiteral("/auth/me")).size(), 1);
    QCOMPARE(scheduler_->pendingTimers(), 0);
    QVERIFY(session_->staff);
    QVERIFY(session_->signOutReasons.isEmpty());
  }

  // Both results matter: a success must not lead to a replay, and an invalid token must not lead
  // to a sign-out, once the session is no longer the one that sent the request.
  void aSessionChangeDuringTheRefreshPassesTheFirstErrorOn_data() {
    QTest::addColumn<RefreshOutcome::Result>("result");
    QTest::newRow("success") << RefreshOutcome::Result::success;
    QTest::newRow("invalid token") << RefreshOutcome::Result::invalidToken;
  }

  void aSessionChangeDuringTheRefreshPassesTheFirstErrorOn() {
    QFETCH(RefreshOutcome::Result, result);
    session_->accessToken = QStringLiteral("expired");
    session_->refreshOutcome = {result, QStringLiteral("SESSION_REVOKED")};
    // Plays a new sign-in that finishes while the refresh runs. The token stored here is valid, so
    // a replay would succeed, but under another sign-in than the one that asked. The single
    // recorded request shows that it is not sent.
    session_->onRefreshed = [this] {
      ++session_->generationValue;
      session_->accessToken = standIn_->issueToken();
    };
    const std::optional<HttpError> error = failureOf(api().get(QStringLiteral("/auth/me")));
    QVERIFY(error);
    QCOMPARE(error->status(), 401);
    QCOMPARE(requests("GET", QStringLiteral("/auth/me")).size(), 1);
    QVERIFY(session_->signOutReasons.isEmpty());
  }

  // The replay is sent once and is not refreshed again; its own refusal (a reply) reaches the
  // caller.
  void aReplayThatFailsIsNotRefreshedAgain() {
    session_->accessToken = QStringLiteral("expired");
    session_->onRefreshed = [this] { session_->accessToken = QStringLiteral("still-not-valid"); };
    // Has to be set up before the request runs. Qt Test also fails the test if the message never
    // comes, so this checks the log line as well as hiding it.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral("^\\[net\\] replay-after-refresh failed: badReply: ")));
    const std::optional<HttpError> error = failureOf(api().get(QStringLiteral("/auth/me")));
    QVERIFY(error);
    QCOMPARE(error->status(), 401);
    QVERIFY(error->request().extras.value(request_extras::retried).toBool());
    QCOMPARE(session_->refreshCalls, 1);
    const QList<Request> seen = requests("GET", QStringLiteral("/auth/me"));
    // The original and one replay. A second refresh would raise refreshCalls to 2 and could go
    // round without end while the server keeps refusing.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].bearerToken(), QStringLiteral("still-not-valid"));
    QCOMPARE(scheduler_->pendingTimers(), 0);
  }

  // A write refused after the refresh reports its own refusal: the caller sees the 409 and its
  // code, and the form's idempotency key is renewed as after any 409.
  void aReplayedWriteReportsItsOwnRefusal() {
    const QString path = QStringLiteral("/payments/p1/refund");
    session_->accessToken = QStringLiteral("expired");
    QString fresh;
    session_->onRefreshed = [this, &fresh] {
      fresh = standIn_->issueToken();
      session_->accessToken = fresh;
    };
    // The token decides the answer: the first send gets the 401 that starts the refresh, the
    // replay gets the 409 that the caller should see.
    standIn_->service().route("POST", path, [](const Request& request) {
      if (request.bearerToken() == QLatin1String("expired")) {
        return Reply::error(401, QStringLiteral("TOKEN_EXPIRED"), QStringLiteral("expired"));
      }
      return Reply::error(409, QStringLiteral("REFUND_EXCEEDS_PAYMENT"), QStringLiteral("too much"));
    });
    const ApiClient client = api();
    IdempotencyKey key;
    const QString first = key.key();
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral("^\\[net\\] replay-after-refresh failed: badReply: ")));
    // The key goes into the body through the lambda. The references it captures stay valid because
    // failureOf() runs the task to its end before it returns.
    const std::optional<HttpError> error = failureOf(key.runWithKey([&client, &path](QString id) {
      return client.post(path, nlohmann::json{{"client_request_id", id.toStdString()}});
    }));
    QVERIFY(error);
    QCOMPARE(error->status(), 409);
    QCOMPARE(serverErrorCode(error->response()->body),
             std::optional<QString>(QStringLiteral("REFUND_EXCEEDS_PAYMENT")));
    // The key changes only once the 409 has come back through runWithKey(), so the next attempt
    // counts as a new write.
    QVERIFY(key.key() != first);
    const QList<Request> seen = requests("POST", path);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].bearerToken(), fresh);
    // The replay still carries the first key. With a new one the server could not tell that both
    // sends are the same write.
    QCOMPARE(QString::fromStdString(seen[1].json()["client_request_id"]), first);
  }

  // A 401 that arrives after the refresh of its token ended (the request was under way meanwhile)
  // is sent again with the stored token: one refresh per expired token.
  void aLateUnauthorizedReplyOfAReplacedTokenIsReplayedWithoutARefresh() {
    session_->accessToken = QStringLiteral("expired");
    QString fresh;
    session_->onRefreshed = [this, &fresh] {
      fresh = standIn_->issueToken();
      session_->accessToken = fresh;
    };
    const QString slowPath = QStringLiteral("/stores/s1/report");
    // Keeps the responder of the slow request beyond its handler, so the test can choose when its
    // 401 is sent.
    std::optional<devservice::Responder> held;
    standIn_->service().routeAsync("GET", slowPath, [&held](const Request& request, devservice::Responder responder) {
      if (request.bearerToken() == QLatin1String("expired")) {
        held = responder;  // answered with its 401 once the other request was refreshed
      } else {
        responder.send(Reply::json({{"rows", 3}}));
      }
    });
    const ApiClient client = api();
    auto slow = start(client.get(slowPath));
    // The slow request has to reach the server with the expired token before the quick one starts.
    // Otherwise it could be sent with the fresh token and never meet a 401.
    QTRY_VERIFY(held.has_value());
    auto quick = start(client.get(QStringLiteral("/auth/me")));
    QTRY_VERIFY(done(quick));
    QVERIFY(!quick->error);
    QCOMPARE(session_->exchanges, 1);

    // By now the stored token differs from the one this request was sent with, so the client can
    // replay at once.
    held->send(Reply::error(401, QStringLiteral("TOKEN_EXPIRED"), QStringLiteral("expired")));
    QTRY_VERIFY(done(slow));
    QVERIFY(!slow->error);
    QCOMPARE(slow->value->body["rows"], 3);
    QCOMPARE(session_->exchanges, 1);
    // The one call is that of the quick request; the slow one did not even ask the session.
    QCOMPARE(session_->refreshCalls, 1);
    const QList<Request> seen = requests("GET", slowPath);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].bearerToken(), fresh);
  }

  // A sign-out on the server replayed after a refresh ends the session the refresh left: its body
  // carries the refresh token stored at the replay, not the one the refresh spent.
  void aReplayedLogoutCarriesTheCurrentRefreshToken() {
    session_->accessToken = QStringLiteral("expired");
    session_->refreshToken = QStringLiteral("refresh-1");
    // The refresh replaces both tokens, so the refresh token already written into the waiting body
    // is spent by the time of the replay.
    session_->onRefreshed = [this] {
      session_->accessToken = standIn_->issueToken();
      session_->refreshToken = QStringLiteral("refresh-2");
    };
    standIn_->service().route("POST", QStringLiteral("/auth/logout"), [](const Request& request) {
      if (request.bearerToken() == QLatin1String("expired")) {
        return Reply::error(401, QStringLiteral("TOKEN_EXPIRED"), QStringLiteral("expired"));
      }
      return Reply::json({{"ok", true}});
    });
    (void)runTask(api().post(QStringLiteral("/auth/logout"), nlohmann::json{{"refresh_token", "refresh-1"}}));
    const QList<Request> seen = requests("POST", QStringLiteral("/auth/logout"));
    QCOMPARE(seen.size(), 2);
    // The caller's body says refresh-1 and is given once, so the refresh-2 in the second request
    // was put there by the client when it replayed.
    QCOMPARE(seen[0].json()["refresh_token"], "refresh-1");
    QCOMPARE(seen[1].json()["refresh_token"], "refresh-2");
  }

  // A body read to its end by the first send would arrive empty or cut short at the second, so the
  // form has to be built again for the replay.
  void aMultipartUploadIsReplayedWhole() {
    // The protectedRoute wrapper checks the bearer token and answers the 401 itself; the handler
    // inside is reached by the replay only.
    standIn_->service().route(
        "POST", QStringLiteral("/stores/s1/uploads"),
        corvel::devservice::protectedRoute(standIn_->service(), [](const Request&, const nlohmann::json&) {
          return Reply::json({{"url", "https://cdn/dish.jpg"}}, 201);
        }));
    session_->accessToken = QStringLiteral("expired");
    session_->onRefreshed = [this] { session_->accessToken = standIn_->issueToken(); };
    // 512 KiB of one letter with a single odd byte at position 1000: the search below then finds
    // the photo only if that byte arrives in its place.
    QByteArray photo(512 * 1024, 'p');
    photo[1000] = 'q';
    MultipartForm form;
    form.addField(QStringLiteral("purpose"), QStringLiteral("dish"));
    form.addFile(QStringLiteral("file"), photo, QStringLiteral("dish.jpg"), "image/jpeg");

    const HttpResponse response = runTask(api().post(QStringLiteral("/stores/s1/uploads"), form));
    QCOMPARE(response.status, 201);
    const QList<Request> seen = requests("POST", QStringLiteral("/stores/s1/uploads"));
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].bearerToken(), *session_->accessToken);
    // Both sends are held to the same checks, so the first upload also has to be complete although
    // it was refused.
    for (const Request& sent : seen) {
      QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
      QVERIFY(sent.body.contains(photo));
      // An empty line ends the headers of a form part, so this matches the field's name together
      // with its value.
      QVERIFY(sent.body.contains("name=\"purpose\"\r\n\r\ndish"));
    }
  }

  void passwordChangeFlag_data() {
    QTest::addColumn<bool>("stale");
    QTest::addColumn<bool>("raised");
    QTest::newRow("current sign-in") << false << true;
    QTest::newRow("an earlier sign-in") << true << false;
  }

  // The 403 reaches the caller in both rows; the generation decides only whether the session is
  // told that a password change is due.
  void passwordChangeFlag() {
    QFETCH(bool, stale);
    QFETCH(bool, raised);
    session_->accessToken = QStringLiteral("token");
    standIn_->service().route("GET", QStringLiteral("/me/shifts"), [this, stale](const Request&) {
      if (stale) ++session_->generationValue;
      return Reply::error(403, QStringLiteral("PASSWORD_CHANGE_REQUIRED"), QStringLiteral("change it"));
    });
    const std::optional<HttpError> error = failureOf(api().get(QStringLiteral("/me/shifts")));
    QVERIFY(error);
    QCOMPARE(error->status(), 403);
    QCOMPARE(session_->mustChangePassword, raised);
    // The two 403 codes are kept apart: this one must not raise the terms flag.
    QCOMPARE(session_->termsRaised, 0);
  }

  // A single row raises the flag. Each of the others changes one condition, so a failing row names
  // the check that was lost.
  void termsFlag_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("raised");
    QTest::newRow("signed in") << "" << true;
    QTest::newRow("while signing out") << "signing-out" << false;
    QTest::newRow("an earlier sign-in") << "stale" << false;
    QTest::newRow("already required") << "already" << false;
    QTest::newRow("nobody signed in") << "no-staff" << false;
  }

  // The caller gets the same 403 and code in every row. Only the effect on the session differs,
  // and an earlier sign-in must not put its demand on the current one.
  void termsFlag() {
    QFETCH(QString, scenario);
    QFETCH(bool, raised);
    session_->accessToken = QStringLiteral("token");
    session_->signingOutValue = scenario == QLatin1String("signing-out");
    session_->termsRequiredValue = scenario == QLatin1String("already");
    session_->staff = scenario != QLatin1String("no-staff");
    standIn_->service().route("GET", QStringLiteral("/me/shifts"), [this, scenario](const Request&) {
      if (scenario == QLatin1String("stale")) ++session_->generationValue;
      return Reply::error(403, QStringLiteral("TERMS_ACCEPTANCE_REQUIRED"), QStringLiteral("accept"));
    });
    const std::optional<HttpError> error = failureOf(api().get(QStringLiteral("/me/shifts")));
    QVERIFY(error);
    QCOMPARE(error->status(), 403);
    QCOMPARE(errorCodeOf(*error), std::optional<QString>(QStringLiteral("TERMS_ACCEPTANCE_REQUIRED")));
    QCOMPARE(session_->termsRaised, raised ? 1 : 0);
    // The sockets are stopped together with raising the flag, once, and left running when it is
    // not raised.
    QCOMPARE(session_->socketStops, raised ? 1 : 0);
  }

  // Two results are kept apart: whether the profile is read again, and whether the flag is set
  // afterwards. The second needs the first to succeed and to show that the store is gone, so
  // "store still there" and "refresh fails" have one refresh and no flag.
  void noStoreJoined_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("profileRefreshes");
    QTest::addColumn<bool>("flag");
    QTest::newRow("store gone") << "/stores/s1/orders"
                                << "" << 1 << true;
    QTest::newRow("store still there") << "/stores/s1/orders"
                                       << "store-stays" << 1 << false;
    QTest::newRow("refresh fails") << "/stores/s1/orders"
                                   << "profile-fails" << 1 << false;
    // The profile refresh reads /auth/me itself, so starting one for a refusal of that path would
    // ask the same question again.
    QTest::newRow("on /auth/me itself") << "/auth/me"
                                        << "" << 0 << false;
    QTest::newRow("an earlier sign-in") << "/stores/s1/orders"
                                        << "stale" << 0 << false;
    QTest::newRow("no store before") << "/stores/s1/orders"
                                     << "no-store" << 0 << false;
  }

  // The 409 alone is not taken as proof: the client has the session read its profile again and
  // sets the flag by what that shows. The caller gets the original 409 in every row, also when the
  // profile cannot be read.
  void noStoreJoined() {
    QFETCH(QString, path);
    QFETCH(QString, scenario);
    QFETCH(int, profileRefreshes);
    QFETCH(bool, flag);
    session_->accessToken = QStringLiteral("token");
    session_->store = scenario != QLatin1String("no-store");
    session_->storeAfterProfile = scenario == QLatin1String("store-stays");
    session_->profileFails = scenario == QLatin1String("profile-fails");
    standIn_->service().route("GET", path, [this, scenario](const Request&) {
      if (scenario == QLatin1String("stale")) ++session_->generationValue;
      return Reply::error(409, QStringLiteral("NO_STORE_JOINED"), QStringLiteral("no store"));
    });
    // Expected for the failing row only, as Qt Test fails a test whose announced message does not
    // come.
    if (session_->profileFails) {
      QTest::ignoreMessage(QtDebugMsg, "[net] làm mới hồ sơ sau NO_STORE_JOINED hỏng: GET /auth/me failed");
    }
    const std::optional<HttpError> error = failureOf(api().get(path));
    QVERIFY(error);
    QCOMPARE(error->status(), 409);
    QCOMPARE(errorCodeOf(*error), std::optional<QString>(QStringLiteral("NO_STORE_JOINED")));
    QCOMPARE(session_->profileRefreshes, profileRefreshes);
    // Read without waiting, so the flag has to be settled by the time the caller has its error.
    QCOMPARE(session_->noStoreJoined, flag);
  }

  void concurrentNoStoreJoinedStartOneProfileRefresh() {
    session_->accessToken = QStringLiteral("token");
    session_->storeAfterProfile = false;
    // Long enough for the second 409 to arrive while the first profile refresh is still running,
    // so the two have to share it.
    session_->profileTime = 200ms;
    standIn_->service().route("GET", QStringLiteral("/stores/s1/orders"), [](const Request&) {
      return Reply::error(409, QStringLiteral("NO_STORE_JOINED"), QStringLiteral("no store"));
    });
    const ApiClient client = api();
    auto first = start(client.get(QStringLiteral("/stores/s1/orders")));
    auto second = start(client.get(QStringLiteral("/stores/s1/orders")));
    QTRY_VERIFY(done(first) && done(second));
    QCOMPARE(httpErrorOf(first)->status(), 409);
    QCOMPARE(httpErrorOf(second)->status(), 409);
    QCOMPARE(session_->profileRefreshes, 1);
    QVERIFY(session_->noStoreJoined);
  }

  // The cache is cleared once per failed send and not once per call: a read refused three times
  // clears it three times, a write that is not repeated clears it once.
  void connectionFailuresClearTheIpv6Cache_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("clears");
    QTest::newRow("refused read, sent three times") << QByteArray("GET") << false << 3;
    QTest::newRow("refused write, sent once") << QByteArray("POST") << false << 1;
    QTest::newRow("connect time-out") << QByteArray("POST") << true << 1;
  }

  // A server that cannot be reached may have been chosen by an outdated IPv6 verdict, so each
  // connection failure drops the cache before the next send.
  void connectionFailuresClearTheIpv6Cache() {
    QFETCH(QByteArray, method);
    QFETCH(bool, held);
    QFETCH(int, clears);
    QString base = standIn_->apiBaseUrl();
    if (held) {
      // The connection is accepted but its TLS handshake does not finish, so the connect time-out
      // ends it rather than a refusal.
      standIn_->service().holdHandshakes(true);
    } else {
      // Port 0 lets the system pick a free port. The probe closes at the end of this block, so
      // nothing listens there and the connection is refused.
      QTcpServer probe;
      probe.listen(QHostAddress::LocalHost, 0);
      base = QStringLiteral("https://127.0.0.1:%1").arg(probe.serverPort());
    }
    HttpRequest request;
    request.method = method;
    request.path = QStringLiteral("/me/shifts");
    // The waits between the sends of a read are on the virtual scheduler, so time has to be moved
    // on while the task runs; runTask() would wait for them in vain.
    const std::optional<HttpError> error = corvel::test::failureAdvancing(api(base, 200ms).fetch(request), *scheduler_);
    QVERIFY(error);
    QCOMPARE(error->type(), held ? HttpErrorType::connectionTimeout : HttpErrorType::connectionError);
    QCOMPARE(ipv6Clears_, clears);
  }
};
CORVEL_TEST(AuthInterceptorTest);

#include "tst_auth_interceptor.moc"
