/*
 * Tests the exchange of a refresh token for a new pair: sharing among callers, retries,
 * rejections, and races with sign-in and sign-out. The refresher talks over a real network
 * connection to a local service, while its waits between attempts run on the fixture's virtual
 * clock. Its outcome is success, invalidToken when the session cannot go on, or transient when the
 * stored tokens may still be good. The later tests add the session controller, which turns a
 * rejection into a sign-out reason and has to work around a refresh that is still running.
 */
#include "app/auth/refresh_exchange.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/auth/token_refresher.h"
#include "tests/auth/jwt_for_tests.h"
#include "tests/auth/scripted_secure_store.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::runTask;
using corvel::test::SessionFixture;
using corvel::test::StandIn;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// An unsigned JWT with the claims (the client never checks the signature).
QString jwtWith(const json& claims) { return corvel::test::jwtWithPayload(QByteArray::fromStdString(claims.dump())); }

// Reads the id that marks a refresh request; a body without the key gives an empty text.
QString requestIdOf(const Request& request) {
  return QString::fromStdString(request.json().value("client_request_id", ""));
}

// Shared between the coroutine that fills it and the loop that polls it. The result is valid only
// once done is true.
struct RunOutcome {
  bool done = false;
  RefreshResult result = RefreshResult::transient;
};

// Takes both pointers by value, because the caller drops the returned task: the copies in the
// coroutine keep the refresher and the outcome alive until it ends.
QCoro::Task<> runRefresh(std::shared_ptr<TokenRefresher> refresher, std::shared_ptr<RunOutcome> outcome) {
  // The result is written before done is set, so a reader that sees done also finds the result.
  outcome->result = co_await refresher->refreshOnce();
  outcome->done = true;
}

}  // namespace

class TokenRefresherTest : public QObject {
  Q_OBJECT

  std::unique_ptr<StandIn> standIn;
  // Passed to the container as a plain pointer, so it has to outlive the fixture.
  std::unique_ptr<QNetworkAccessManager> network;
  std::unique_ptr<SessionFixture> fx;
  std::shared_ptr<TokenRefresher> refresher;
  QString refreshToken;

  platform::http::BaseOptions refreshOptions() const {
    return {standIn->apiBaseUrl(), {{"Content-Type", "application/json"}}, 10s};
  }

  QList<Request> refreshRequests() const { return standIn->service().requestsTo("POST", "/auth/refresh"); }

  // Runs one refresh on virtual time, moving time on while the exchange waits between attempts;
  // the virtual times at which the requests arrived go to `arrivals`.
  void refreshOnVirtualTime(RefreshResult& result, QList<qint64>& arrivals) {
    // The scheduler need not stand at zero, so arrivals are counted from this point.
    const auto start = fx->scheduler.elapsed();
    QList<qint64> seen;
    auto connection = QObject::connect(&standIn->service(), &devservice::DevService::requestReceived,
                                       [this, &seen, start](const Request& request) {
                                         if (request.path == QLatin1String("/auth/refresh"))
                                           seen.push_back((fx->scheduler.elapsed() - start).count());
                                       });
    // Held by shared pointer, so that a coroutine which outlasts this function still has a place
    // to write to.
    auto outcome = std::make_shared<RunOutcome>();
    runRefresh(refresher, outcome);
    // At most 100 steps of 100 ms, which is 10 s of virtual time. A wait of 500 ms takes five
    // steps, and one of 2000 ms takes twenty. The bound keeps a refresh that never ends from
    // hanging the test.
    for (int step = 0; step < 100 && !outcome->done; ++step) {
      // The network needs real time while the waits need virtual time. Here real time passes until
      // the refresh is done or a timer is pending, and only then is the virtual clock moved.
      QTRY_VERIFY_WITH_TIMEOUT(outcome->done || fx->scheduler.pendingTimers() > 0, 5000);
      if (!outcome->done) fx->scheduler.advance(100ms);
    }
    // The handler writes to the local list, so it is disconnected before the function returns.
    QObject::disconnect(connection);
    QVERIFY(outcome->done);
    result = outcome->result;
    arrivals = seen;
  }

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void init() {
    standIn = std::make_unique<StandIn>();
    network = std::make_unique<QNetworkAccessManager>();
    fx = std::make_unique<SessionFixture>();
    // The container is given its own network setup for refreshing, with the manager and options of
    // this test.
    fx->makeContainer(RefreshClientSetup{network.get(), refreshOptions()});
    refresher = fx->container->read(tokenRefresherProvider);
    refreshToken = standIn->service().state().issueRefreshToken(QString::fromLatin1(StandIn::demoStaffId));
    // The service did not issue "old-access"; only the refresh token is real. The tests below use
    // the access text to tell whether the store was changed.
    runTask(fx->tokens->saveTokens(QStringLiteral("old-access"), refreshToken));
  }
  void cleanup() {
    // Users go before what they use: the refresher and the container first, then the network
    // manager, and the service last.
    refresher.reset();
    fx.reset();
    network.reset();
    standIn.reset();
  }

  void concurrentCallersShareOneExchange() {
    auto first = refresher->refreshOnce();
    auto second = refresher->refreshOnce();
    auto third = refresher->refreshOnce();
    // The exchange is under way as soon as the first call returns, before the event loop runs.
    // That is why the second and third calls can join it.
    QVERIFY(refresher->refreshInFlight());
    QCOMPARE(runTask(std::move(first)), RefreshResult::success);
    QCOMPARE(runTask(std::move(second)), RefreshResult::success);
    QCOMPARE(runTask(std::move(third)), RefreshResult::success);
    // A refresh token is spent by its use, so three separate exchanges would have two of them
    // sending a dead token.
    QCOMPARE(refreshRequests().size(), 1);
    const json body = refreshRequests().first().json();
    QCOMPARE(QString::fromStdString(body.value("refresh_token", "")), refreshToken);
    QVERIFY(!refreshRequests().first().hasHeader("Authorization"));
    const StoredRefreshToken stored = runTask(fx->tokens->readRefreshToken());
    // The service rotates the refresh token, so the stored one has to differ from the one sent.
    QVERIFY(stored.value && *stored.value != refreshToken);
    const std::optional<QString> access = runTask(fx->tokens->readAccessToken());
    QVERIFY(standIn->service().state().staffForToken(*access));  // the new pair works
    QVERIFY(!refresher->refreshInFlight());
  }

  void withoutRefreshTokenNothingIsSent() {
    // An empty store is answered with invalidToken, not transient: trying again could not help.
    runTask(fx->tokens->clearTokens());
    QCOMPARE(runTask(refresher->refreshOnce()), RefreshResult::invalidToken);
    QVERIFY(refreshRequests().isEmpty());
  }

  void retries_data() {
    QTest::addColumn<QList<int>>("statuses");  // queued ahead of the real answer
    QTest::addColumn<RefreshResult>("result");
    QTest::addColumn<QList<qint64>>("arrivals");
    // The second attempt comes after 500 ms and the third 2000 ms after that, which gives arrivals
    // at 0, 500 and 2500. The two queued errors are then used up and the service answers for real.
    QTest::newRow("503, 503, then new tokens")
        << QList<int>{503, 503} << RefreshResult::success << QList<qint64>{0, 500, 2500};
    // Three attempts are the limit. The third 502 ends the exchange as transient, so the tokens
    // are kept for a later try.
    QTest::newRow("502 three times") << QList<int>{502, 502, 502} << RefreshResult::transient
                                     << QList<qint64>{0, 500, 2500};
    // A single arrival at 0 shows that this status ends the exchange at once, although the result
    // is still transient.
    QTest::newRow("500 is not retried") << QList<int>{500} << RefreshResult::transient << QList<qint64>{0};
    QTest::newRow("429 is not retried") << QList<int>{429} << RefreshResult::transient << QList<qint64>{0};
    QTest::newRow("400 is not retried") << QList<int>{400} << RefreshResult::transient << QList<qint64>{0};
  }
  void retries() {
    QFETCH(QList<int>, statuses);
    QFETCH(RefreshResult, result);
    QFETCH(QList<qint64>, arrivals);
    QList<Reply> replies;
    for (int status : statuses) replies.push_back(Reply::error(status, QStringLiteral("BUSY"), QStringLiteral("busy")));
    // Queued replies are used up in order, one for each request, before the service gives its own
    // answer.
    standIn->service().queueReplies("POST", "/auth/refresh", replies);
    RefreshResult got = RefreshResult::success;
    QList<qint64> seen;
    refreshOnVirtualTime(got, seen);
    // A failed check inside the helper leaves only the helper, so the test has to stop here
    // itself.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(got, result);
    QCOMPARE(seen, arrivals);
    const QList<Request> requests = refreshRequests();
    // The attempts of one exchange share an id, which marks them as the same request sent again.
    for (const Request& request : requests) QCOMPARE(requestIdOf(request), requestIdOf(requests.first()));
  }

  void requestIdAcrossExchanges_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sameId");
    // After 429 or 408 the next exchange repeats the old id, as if the first request were still
    // open. After 400 or 409 that request counts as settled and the next one gets a new id.
    QTest::newRow("429 keeps the id") << 429 << true;
    QTest::newRow("408 keeps the id") << 408 << true;
    QTest::newRow("400 renews the id") << 400 << false;
    QTest::newRow("409 renews the id") << 409 << false;
  }
  void requestIdAcrossExchanges() {
    QFETCH(int, status);
    QFETCH(bool, sameId);
    // One reply is queued, so it meets the first exchange; the second gets the service's real
    // answer.
    standIn->service().queueReplies("POST", "/auth/refresh",
                                    {Reply::error(status, QStringLiteral("NOPE"), QStringLiteral("no"))});
    QCOMPARE(runTask(refresher->refreshOnce()), RefreshResult::transient);
    QCOMPARE(runTask(refresher->refreshOnce()), RefreshResult::success);
    const QList<Request> requests = refreshRequests();
    QCOMPARE(requests.size(), 2);
    // Compares whether the ids are equal with what the row expects, so one line covers both kinds
    // of row.
    QCOMPARE(requestIdOf(requests[0]) == requestIdOf(requests[1]), sameId);
  }

  void revokedSessionSignsOutWithItsReason() {
    const auto controller = fx->container->read(sessionControllerProvider);
    fx->container->notifier(currentStaffProvider).setCurrentStaff(corvel::test::makeStaff());
    // The service never issued this refresh token and rejects it with SESSION_REVOKED.
    runTask(fx->tokens->saveTokens(QStringLiteral("old-access"), QStringLiteral("unknown-refresh-token")));
    QCOMPARE(runTask(refresher->refreshOnce()), RefreshResult::invalidToken);
    QCOMPARE(refresher->lastRejectionCode(), std::optional<QString>(QStringLiteral("SESSION_REVOKED")));
    // The sign-out takes its reason from the code that the refresher kept, so the rejected refresh
    // has to come first.
    runTask(controller->forceSignOut());
    QCOMPARE(fx->container->read(signOutReasonProvider), std::optional<QString>(QStringLiteral("SESSION_REVOKED")));
    QCOMPARE(fx->container->read(authStatusProvider), AuthStatus::unauthenticated);
    QVERIFY(!runTask(fx->tokens->readRefreshToken()).value);
    // The next exchange starts without the old code.
    QCOMPARE(runTask(refresher->refreshOnce()), RefreshResult::invalidToken);
    QCOMPARE(refresher->lastRejectionCode(), std::optional<QString>());
  }

  void otherRejectionCodesGiveNoReason() {
    const auto controller = fx->container->read(sessionControllerProvider);
    // A 403 ends the session just as a revoked token does, but its code is not one that is passed
    // on as a reason.
    standIn->service().queueReplies("POST", "/auth/refresh",
                                    {Reply::error(403, QStringLiteral("SOMETHING_ELSE"), QStringLiteral("no"))});
    QCOMPARE(runTask(refresher->refreshOnce()), RefreshResult::invalidToken);
    runTask(controller->forceSignOut());
    QCOMPARE(fx->container->read(signOutReasonProvider), std::optional<QString>());
  }

  void aLateAnswerAfterAnotherSignInIsIgnored_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("late rejection") << 401;
    QTest::newRow("late new tokens") << 200;
  }
  void aLateAnswerAfterAnotherSignInIsIgnored() {
    QFETCH(int, status);
    // Keeps the open request, so that the test decides when the answer is sent. It is declared
    // before the route that captures it by reference.
    std::optional<devservice::Responder> held;
    standIn->service().routeAsync("POST", QStringLiteral("/auth/refresh"),
                                  [&held](const Request&, devservice::Responder responder) { held = responder; });
    auto exchange = refresher->refreshOnce();
    // The request must have reached the service before the tokens change; otherwise the exchange
    // could pick up the newer ones.
    QTRY_VERIFY(held.has_value());
    // Stands for another sign-in while the answer is still open.
    runTask(fx->tokens->saveTokens(QStringLiteral("newer-access"), QStringLiteral("newer-refresh")));
    held->send(status == 200 ? Reply::json({{"access_token", "late-access"}, {"refresh_token", "late-refresh"}})
                             : Reply::error(401, QStringLiteral("SESSION_REVOKED"), QStringLiteral("revoked")));
    // Whether the late answer is a rejection or a new pair, it belongs to tokens that are no
    // longer stored. It may neither end the newer session nor overwrite its pair, so the result is
    // transient.
    QCOMPARE(runTask(std::move(exchange)), RefreshResult::transient);
    QCOMPARE(runTask(fx->tokens->readAccessToken()), std::optional<QString>(QStringLiteral("newer-access")));
    QCOMPARE(runTask(fx->tokens->readRefreshToken()).value, std::optional<QString>(QStringLiteral("newer-refresh")));
    // The late rejection leaves no code behind either, which would give the newer session a false
    // sign-out reason.
    QCOMPARE(refresher->lastRejectionCode(), std::optional<QString>());
  }

  void anUnusableReplyStoresNothing_data() {
    QTest::addColumn<json>("body");
    // An access token alone is not stored: both tokens are needed, or the store would hold a mixed
    // pair.
    QTest::newRow("no refresh token") << json{{"access_token", "a"}};
    QTest::newRow("token not a text") << json{{"access_token", "a"}, {"refresh_token", 5}};
    QTest::newRow("not an object") << json("tokens");
  }
  void anUnusableReplyStoresNothing() {
    QFETCH(json, body);
    standIn->service().queueReplies("POST", "/auth/refresh", {Reply::json(body)});
    // The reply has a success status, but its body cannot be used. This counts as transient, and
    // the old pair stays.
    QCOMPARE(runTask(refresher->refreshOnce()), RefreshResult::transient);
    QCOMPARE(runTask(fx->tokens->readAccessToken()), std::optional<QString>(QStringLiteral("old-access")));
    QCOMPARE(runTask(fx->tokens->readRefreshToken()).value, std::optional<QString>(refreshToken));
  }

  void newTokenClaimsRaiseTheFlags() {
    // The claims are applied only while somebody is signed in, so the staff is set first.
    fx->container->notifier(currentStaffProvider).setCurrentStaff(corvel::test::makeStaff());
    const QString claims = jwtWith({{"sub", "staff-demo"}, {"terms_required", true}, {"must_change_password", true}});
    // Both rounds bring the same claims. Only the first changes the terms flag, so the store's
    // socket is stopped once.
    for (int round = 0; round < 2; ++round) {
      standIn->service().queueReplies(
          "POST", "/auth/refresh",
          {Reply::json({{"access_token", claims.toStdString()},
                        {"refresh_token", QStringLiteral("r%1").arg(round).toStdString()}})});
      QCOMPARE(runTask(refresher->refreshOnce()), RefreshResult::success);
    }
    QVERIFY(fx->container->read(termsRequiredProvider));
    QVERIFY(fx->container->read(mustChangePasswordProvider));
    QCOMPARE(fx->log->count(QStringLiteral("stopStoreSocket")), 1);  // already raised the second time
  }

  void claimsAreIgnoredWhileNobodyIsSignedIn() {
    const QString claims = jwtWith({{"terms_required", true}});
    standIn->service().queueReplies("POST", "/auth/refresh",
                                    {Reply::json({{"access_token", claims.toStdString()}, {"refresh_token", "r"}})});
    // The refresh itself succeeds; only the flags in the token are left alone, as there is no
    // staff they could apply to.
    QCOMPARE(runTask(refresher->refreshOnce()), RefreshResult::success);
    QVERIFY(!fx->container->read(termsRequiredProvider));
  }

  // The user signs out while the new pair of a refresh is being saved, on a store that answers on
  // later turns: the sign-out sticks. The refresh reports itself transient, the store stays empty,
  // and a resume afterwards refreshes nothing.
  void aSignOutDuringTheSaveOfARefreshSticks() {
    // Declared before the second fixture, whose token store keeps using it.
    corvel::test::ScriptedSecureStore secure;
    secure.answerLater = true;
    SessionFixture later;
    // The stores are replaced before the container is made, so that the refresher and this test
    // share one token store.
    later.stores = makeSessionStores(secure, later.preferences);
    later.tokens = later.stores.tokens;
    later.makeContainer(RefreshClientSetup{network.get(), refreshOptions()});
    runTask(later.tokens->saveTokens(QStringLiteral("old-access"), refreshToken));
    const auto controller = later.container->read(sessionControllerProvider);
    const std::shared_ptr<TokenStore> tokens = later.tokens;
    // Holds the sign-out task outside the hook, so that it can be awaited later. Being empty also
    // shows that the hook has not fired yet.
    auto signingOut = std::make_shared<std::optional<QCoro::Task<void>>>();
    // Set only after the first pair is saved, because that save writes access_token too and would
    // start the sign-out too early.
    secure.beforeOperation = [tokens, signingOut](corvel::test::ScriptedSecureStore::Operation op, const QString& key) {
      // Fires on the refresh's first write of the access token, when the new pair is only partly
      // saved. The last condition keeps a further write from starting a second sign-out.
      if (op == corvel::test::ScriptedSecureStore::Operation::write && key == QLatin1String("access_token") &&
          !signingOut->has_value()) {
        signingOut->emplace(tokens->clearTokens());
      }
    };

    QCOMPARE(runTask(later.container->read(tokenRefresherProvider)->refreshOnce()), RefreshResult::transient);
    QVERIFY(signingOut->has_value());
    // The refresh can finish before the sign-out does, so the sign-out is awaited as well before
    // the store is checked.
    runTask(std::move(**signingOut));
    secure.beforeOperation = {};
    QCOMPARE(refreshRequests().size(), 1);
    // The store answers on later turns, so its emptiness is polled; the log of operations is
    // printed if it never comes.
    QTRY_VERIFY2(secure.entries.isEmpty(), qPrintable(secure.log.join(", ")));

    runTask(controller->onAppResumed());
    // Still the one request from before: the resume found no refresh token to use.
    QCOMPARE(refreshRequests().size(), 1);
    QVERIFY(secure.entries.isEmpty());
    QCOMPARE(runTask(later.tokens->readRefreshToken()).value, std::nullopt);
    // A new token store over the same storage finds nothing either, so the result does not rest on
    // what the first one holds in memory.
    QCOMPARE(runTask(TokenStore(secure, later.preferences).readRefreshToken()).value, std::nullopt);
  }

  // A sign-out that starts while a refresh runs waits for it and ends the session on the server
  // with the refresh token the refresh left, not with the one it spent.
  void logoutWaitsForTheRefreshInFlight() {
    const auto controller = fx->container->read(sessionControllerProvider);
    fx->container->notifier(currentStaffProvider).setCurrentStaff(corvel::test::makeStaff());
    auto refreshing = refresher->refreshOnce();
    // Makes sure that the sign-out below really starts during the exchange and not after it.
    QVERIFY(refresher->refreshInFlight());
    runTask(controller->logout());
    QCOMPARE(runTask(std::move(refreshing)), RefreshResult::success);
    // The fixture's API writes the refresh token it is given behind the path, so the token can be
    // cut out of the log entry.
    const QStringList logouts = fx->log->filter(QStringLiteral("POST /auth/logout "));
    QCOMPARE(logouts.size(), 1);
    const QString sent = logouts.first().mid(QStringLiteral("POST /auth/logout ").size());
    QVERIFY(sent != refreshToken);
    QVERIFY(standIn->service().state().staffForRefreshToken(sent));  // the one the refresh gave
    QCOMPARE(fx->container->read(authStatusProvider), AuthStatus::unauthenticated);
  }

  void resumeRefreshesAnExpiringTokenFirst() {
    const auto controller = fx->container->read(sessionControllerProvider);
    fx->container->notifier(currentStaffProvider).setCurrentStaff(corvel::test::makeStaff());
    // The token has 90 s left by the real clock. With iat at expiry - 90, it was issued just now
    // and its whole lifetime is those 90 s.
    const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 90;
    runTask(fx->tokens->saveTokens(jwtWith({{"exp", expiry}, {"iat", expiry - 90}}), refreshToken));
    // The refresh goes to the service and the permission request to the fixture's API. Writing
    // both to one log makes their order comparable.
    QObject::connect(&standIn->service(), &devservice::DevService::requestReceived, [this](const Request& request) {
      fx->log->push_back(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    });
    fx->api->permissionAnswers = {PermissionSet{"orders"}};
    runTask(controller->onAppResumed());
    QTRY_VERIFY(fx->log->contains(QStringLiteral("GET /auth/permissions")));
    // indexOf() gives -1 for a missing entry, which would pass the order check below, so the
    // presence of the refresh is checked first.
    QVERIFY(fx->log->indexOf(QStringLiteral("POST /auth/refresh")) >= 0);
    QVERIFY(fx->log->indexOf(QStringLiteral("POST /auth/refresh")) <
            fx->log->indexOf(QStringLiteral("GET /auth/permissions")));
  }
};

// The include that follows brings in the meta-object code, which has to come after the class
// because the class is declared in a source file.
CORVEL_TEST(TokenRefresherTest);
#include "tst_token_refresher.moc"
