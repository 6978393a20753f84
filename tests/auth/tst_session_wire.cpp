/*
 * Runs the session controller against a local service over TLS, so that token refresh, replayed
 * requests and sign-out are checked on both sides. Each test starts with a token pair that the
 * service issued and the fixture stored, as on a device that signed in earlier. A test then
 * changes the service's state, such as expiring a token or asking for new terms, and calls the
 * controller. Afterwards it compares the requests the service received with the providers and the
 * stored tokens on the client.
 */
#include "app/auth/auth_api.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_gate.h"
#include "app/auth/session_state.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::devservice::Request;
using corvel::test::runTask;
using corvel::test::SessionFixture;
using corvel::test::StandIn;

// The session over the real ApiClient against the stand-in service over TLS.
class SessionWireTest : public QObject {
  Q_OBJECT

  std::unique_ptr<StandIn> standIn;
  std::unique_ptr<SessionFixture> fx;
  std::shared_ptr<SessionController> controller;
  // The pair issued in init(). Tests compare against it to tell whether the client still holds the
  // first tokens or has been given new ones.
  QString access;
  QString refresh;

  template <typename P>
  auto read(const P& provider) {
    return fx->container->read(provider);
  }
  // Gives each request as method and path, for example "GET /auth/me", so that a whole exchange
  // can be compared as one list, order included.
  QStringList paths() const {
    QStringList out;
    for (const Request& request : standIn->service().requests()) {
      out << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    }
    return out;
  }

 private Q_SLOTS:
  // Needed once, before the first connection, because the service's certificate comes from the
  // test CA.
  void initTestCase() { corvel::test::trustTestCa(); }

  void init() {
    standIn = std::make_unique<StandIn>();
    fx = std::make_unique<SessionFixture>();
    // The address is set before the container is made, so the client built from it talks to the
    // service.
    fx->useService(standIn->apiBaseUrl());
    fx->makeContainer();
    controller = read(sessionControllerProvider);
    access = standIn->issueToken();
    refresh = standIn->service().state().issueRefreshToken(QString::fromLatin1(StandIn::demoStaffId));
    // Saved as the last step of the setup: startupGate() has a session to restore only when tokens
    // are stored.
    runTask(fx->tokens->saveTokens(access, refresh));
  }
  void cleanup() {
    // The client side is torn down before the service it is connected to.
    controller.reset();
    fx.reset();
    standIn.reset();
  }

  void restoreOverTheWire() {
    runTask(controller->startupGate());
    QCOMPARE(read(authStatusProvider), AuthStatus::authenticated);
    QCOMPARE(read(currentStaffProvider).staff->id, QStringLiteral("staff-demo"));
    QVERIFY(read(permissionsProvider).contains(QStringLiteral("orders")));
    QCOMPARE(paths(), QStringList{"GET /auth/me"});  // the permissions came with the profile
    QCOMPARE(standIn->service().requests().first().bearerToken(), access);
    QVERIFY(fx->log->contains(QStringLiteral("startStoreSocket store-demo")));
  }

  void anExpiredAccessTokenIsRefreshedAndTheRequestReplayed() {
    runTask(controller->startupGate());
    // Drops the request of the restore, so that paths() below holds just the exchange under test.
    standIn->service().clearRequests();
    standIn->service().state().expireAccessToken(access);
    const PermissionSet permissions = runTask(read(authApiProvider)->fetchPermissions());
    QVERIFY(permissions.contains(QStringLiteral("menu")));
    // The first fetch is refused for its expired token, the refresh brings a new pair, and the
    // same fetch is sent again. The caller sees only the final permissions.
    QCOMPARE(paths(), (QStringList{"GET /auth/permissions", "POST /auth/refresh", "GET /auth/permissions"}));
    const std::optional<QString> renewed = runTask(fx->tokens->readAccessToken());
    QVERIFY(renewed && *renewed != access);
    // The replay must carry the renewed token; with the old one it would be refused again.
    QCOMPARE(standIn->service().requests().last().bearerToken(), *renewed);
    // Index 1 is the refresh. It is sent without the expired access token and proves itself by the
    // refresh token alone.
    QVERIFY(!standIn->service().requests()[1].hasHeader("Authorization"));
    QCOMPARE(read(authStatusProvider), AuthStatus::authenticated);
  }

  void aRevokedSessionEndsInSignOutWithItsReason() {
    // With the access token expired and the refresh token revoked, the restore gets a 401 that no
    // refresh can mend.
    standIn->service().state().expireAccessToken(access);
    standIn->service().state().revokeRefreshToken(refresh);
    runTask(controller->startupGate());
    // The reason comes from the rejected refresh, and the stored tokens are removed with it.
    QCOMPARE(read(signOutReasonProvider), std::optional<QString>(QStringLiteral("SESSION_REVOKED")));
    QVERIFY(!runTask(fx->tokens->readAccessToken()));
    // The restore itself failed with the 401, which offers no Retry.
    QCOMPARE(read(authStatusProvider), AuthStatus::khongKhoiPhucDuoc);
    const std::optional<RestoreFailure> failure = read(sessionRestoreErrorProvider);
    QVERIFY(failure && !restoreRetryOffered(*failure));
  }

  void logoutEndsTheSessionOnTheServer() {
    runTask(controller->startupGate());
    runTask(controller->logout());
    const QList<Request> logouts = standIn->service().requestsTo("POST", "/auth/logout");
    QCOMPARE(logouts.size(), 1);
    // The refresh token travels in the body; by it the service finds the session to end.
    // Afterwards neither token of the pair leads to a staff member.
    QCOMPARE(QString::fromStdString(logouts.first().json().value("refresh_token", "")), refresh);
    QVERIFY(!standIn->service().state().staffForRefreshToken(refresh));
    QVERIFY(!standIn->service().state().staffForToken(access));
    QCOMPARE(read(authStatusProvider), AuthStatus::unauthenticated);
  }

  // With an expired access token the sign-out's 401 rotates the refresh token; the replayed
  // sign-out ends the session with the new one, so no refresh token of it opens "/auth/refresh".
  void logoutWithAnExpiredTokenLeavesNoRefreshTokenOpen() {
    runTask(controller->startupGate());
    standIn->service().state().expireAccessToken(access);
    QStringList sessionRefreshTokens{refresh};
    // Looks into the client's store each time a sign-out request arrives. The first arrival finds
    // the original token, which is already listed; the replay finds the rotated one and adds it,
    // which makes two.
    const QMetaObject::Connection watching =
        connect(&standIn->service(), &devservice::DevService::requestReceived, this,
                [this, &sessionRefreshTokens](const Request& request) {
                  if (request.path != QLatin1String("/auth/logout")) return;
                  const QString stored = fx->secureStore.store.entries().value(QStringLiteral("refresh_token"));
                  if (!stored.isEmpty() && !sessionRefreshTokens.contains(stored)) sessionRefreshTokens << stored;
                });
    runTask(controller->logout());
    // The handler holds a reference to a local list, so it is disconnected once the sign-out is
    // over.
    disconnect(watching);
    QCOMPARE(standIn->service().requestsTo("POST", "/auth/refresh").size(), 1);
    QCOMPARE(sessionRefreshTokens.size(), 2);  // the first and the one the refresh gave
    for (const QString& token : sessionRefreshTokens) {
      // A token that still led to a staff member could open a new session after the sign-out.
      QVERIFY2(!standIn->service().state().staffForRefreshToken(token), qPrintable(token));
    }
    QCOMPARE(read(authStatusProvider), AuthStatus::unauthenticated);
  }

  void logoutAllEndsEverySession() {
    // A second session of the same staff member, as on another device. The client never learns of
    // this token, so only the service can end it.
    const QString otherRefresh =
        standIn->service().state().issueRefreshToken(QString::fromLatin1(StandIn::demoStaffId));
    runTask(controller->startupGate());
    runTask(controller->logoutAllDevices());
    QCOMPARE(standIn->service().requestsTo("POST", "/auth/logout-all").size(), 1);
    QVERIFY(!standIn->service().state().staffForRefreshToken(otherRefresh));
    QCOMPARE(read(authStatusProvider), AuthStatus::unauthenticated);
  }

  // New terms: the restored session waits for them; accepting brings new tokens, lowers the flag
  // and starts the store's services.
  void acceptingTheTermsEstablishesTheSessionAgain() {
    // Set before the restore, because the flag reaches the client with the restored profile.
    standIn->service().state().data()["staff"][0]["terms_required"] = true;
    runTask(controller->startupGate());
    QVERIFY(read(termsRequiredProvider));
    QVERIFY(!fx->log->contains(QStringLiteral("startStoreSocket store-demo")));
    runTask(controller->acceptTerms(true, true));
    QVERIFY(!read(termsRequiredProvider));
    QCOMPARE(read(authStatusProvider), AuthStatus::authenticated);
    QVERIFY(fx->log->contains(QStringLiteral("startStoreSocket store-demo")));
    const QList<Request> sent = standIn->service().requestsTo("POST", QStringLiteral("/me/terms/accept"));
    QCOMPARE(sent.size(), 1);
    // The whole body is compared, so an extra or renamed field fails the test too.
    QCOMPARE(sent.at(0).json(), (nlohmann::json{{"accepted_terms", true}, {"accepted_privacy", true}}));
    const std::optional<QString> stored = runTask(fx->tokens->readAccessToken());
    // Accepting works like a new sign-in: the stored access token is replaced.
    QVERIFY(stored && *stored != access);
  }

  void aFailedAcceptanceChangesNothing_data() {
    QTest::addColumn<bool>("serverError");  // else a reply that is no sign-in
    QTest::newRow("server error") << true;
    QTest::newRow("not a sign-in") << false;
  }
  void aFailedAcceptanceChangesNothing() {
    QFETCH(bool, serverError);
    // One row fails by its status; the other is a successful reply whose body lacks the tokens and
    // the staff.
    const devservice::Reply reply =
        serverError ? devservice::Reply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("x"))
                    : devservice::Reply::json({{"ok", true}});
    standIn->service().state().data()["staff"][0]["terms_required"] = true;
    runTask(controller->startupGate());
    // Read after the restore, so that any later change of it comes from the failed acceptance.
    const qint64 generation = read(currentStaffProvider).generation;
    // The queued reply is given in place of the service's own answer to this path.
    standIn->service().queueReplies("POST", QStringLiteral("/me/terms/accept"), {reply});
    QVERIFY_THROWS_EXCEPTION(std::exception, runTask(controller->acceptTerms(true, true)));
    QVERIFY(read(termsRequiredProvider));
    QCOMPARE(read(currentStaffProvider).generation, generation);
    // The first token is still stored, so the user stays signed in and can try to accept again.
    QCOMPARE(runTask(fx->tokens->readAccessToken()), std::optional<QString>(access));
  }
};

CORVEL_TEST(SessionWireTest);
#include "tst_session_wire.moc"
