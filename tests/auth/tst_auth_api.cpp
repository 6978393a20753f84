#include "app/auth/auth_api.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::runTask;
using corvel::test::SessionFixture;
using corvel::test::StandIn;
using nlohmann::json;

// The requests of AuthApi over the app's ApiClient, answered by the stand-in over TLS.
class AuthApiTest : public QObject {
  Q_OBJECT

  std::unique_ptr<StandIn> standIn;
  std::unique_ptr<SessionFixture> fx;
  std::shared_ptr<AuthApi> api;
  QString access;

  // The one request the stand-in received.
  Request onlyRequest() {
    // A count other than one only warns. With no request, value(0) gives a default Request, so the
    // caller's comparisons fail instead of reading past the end; with two, the first is returned.
    const QList<Request> requests = standIn->service().requests();
    if (requests.size() != 1) qWarning() << "requests:" << requests.size();
    return requests.value(0);
  }
  // An empty body becomes a null value without being parsed, and that equals none of the expected
  // objects.
  static json bodyOf(const Request& request) { return request.body.isEmpty() ? json() : request.json(); }

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void init() {
    standIn = std::make_unique<StandIn>();
    fx = std::make_unique<SessionFixture>();
    fx->useService(standIn->apiBaseUrl());
    fx->makeContainer();
    api = fx->container->read(authApiProvider);
    access = standIn->issueToken();
    runTask(fx->tokens->saveTokens(access, QStringLiteral("refresh-0")));
  }
  // Undoes init in reverse, so the API and its container are gone before the service they talk to.
  void cleanup() {
    api.reset();
    fx.reset();
    standIn.reset();
  }

  void fetchMeReadsTheProfile() {
    const MeResult me = runTask(api->fetchMe());
    QCOMPARE(me.staff.id, QStringLiteral("staff-demo"));
    QCOMPARE(me.staff.storeId, std::optional<QString>(QStringLiteral("store-demo")));
    QVERIFY(me.permissions && me.permissions->contains(QStringLiteral("orders")));
    const Request sent = onlyRequest();
    QCOMPARE(sent.method, QByteArray("GET"));
    QCOMPARE(sent.path, QStringLiteral("/auth/me"));
    // Shows that the client took the token from the store that init filled.
    QCOMPARE(sent.bearerToken(), access);
  }

  void fetchPermissionsReadsTheList() {
    const PermissionSet permissions = runTask(api->fetchPermissions());
    QVERIFY(permissions.contains(QStringLiteral("menu")));
    QCOMPARE(onlyRequest().path, QStringLiteral("/auth/permissions"));
  }

  // A reply of the wrong shape fails the call with the model and the key at fault.
  void aReplyOfTheWrongShapeFails_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<json>("reply");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    // One number among the strings fails the whole list, and the error names the list's key, not
    // the element.
    QTest::newRow("permissions: a number")
        << "/auth/permissions" << json{{"permissions", json::array({"menu", 5})}} << "permissions reply"
        << "permissions";
    // An array has no keys to blame, so the expected key is empty.
    QTest::newRow("permissions: a list body") << "/auth/permissions" << json::array() << "permissions reply"
                                              << "";
    QTest::newRow("me: no role") << "/auth/me" << json{{"id", "s1"}} << "Staff"
                                 << "role";
    // The staff object has both id and role here, so only the token can cause the failure.
    QTest::newRow("login: token a number")
        << "/auth/login" << json{{"access_token", 5}, {"staff", {{"id", "s1"}, {"role", "x"}}}} << "LoginResult"
        << "access_token";
    // A missing staff object is blamed on LoginResult, while an incomplete one, as in the next
    // row, is blamed on Staff itself.
    QTest::newRow("login: no staff") << "/auth/login" << json{{"access_token", "a"}} << "LoginResult"
                                     << "staff";
    QTest::newRow("google: staff without id")
        << "/auth/google" << json{{"access_token", "a"}, {"staff", {{"role", "x"}}}} << "Staff"
        << "id";
  }
  void aReplyOfTheWrongShapeFails() {
    QFETCH(QString, endpoint);
    QFETCH(json, reply);
    QFETCH(QString, model);
    QFETCH(QString, key);
    // Replies are queued by method and path, so this must match what the call sends. A new
    // endpoint needs a branch below as well, or no call is made and the row ends in QFAIL.
    const QByteArray method = endpoint == QLatin1String("/auth/me") || endpoint == QLatin1String("/auth/permissions")
                                  ? QByteArray("GET")
                                  : QByteArray("POST");
    standIn->service().queueReplies(method, endpoint, {Reply::json(reply)});
    try {
      if (endpoint == QLatin1String("/auth/permissions")) (void)runTask(api->fetchPermissions());
      if (endpoint == QLatin1String("/auth/me")) (void)runTask(api->fetchMe());
      if (endpoint == QLatin1String("/auth/login"))
        (void)runTask(api->postLogin(QStringLiteral("demo@corvel.vn"), QStringLiteral("pw")));
      if (endpoint == QLatin1String("/auth/google")) (void)runTask(api->postGoogleLogin(QStringLiteral("google-id")));
      QFAIL("the reply was read");
    } catch (const JsonFormatError& error) {
      QCOMPARE(error.model(), model);
      QCOMPARE(error.key(), key);
    }
  }

  void postLoginSendsTheCredentials() {
    const LoginResult result = runTask(api->postLogin(QStringLiteral("demo@corvel.vn"), QStringLiteral("corvel123")));
    QCOMPARE(result.staff.id, QStringLiteral("staff-demo"));
    QVERIFY(!result.accessToken.isEmpty());
    // Looking the refresh token up in the service shows that it belongs to a staff member, not
    // merely that some text arrived.
    QVERIFY(standIn->service().state().staffForRefreshToken(result.refreshToken));
    const Request sent = onlyRequest();
    QCOMPARE(sent.path, QStringLiteral("/auth/login"));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(bodyOf(sent), (json{{"email", "demo@corvel.vn"}, {"password", "corvel123"}}));
  }

  void postLoginWithAWrongPasswordFails() {
    // The lambda carries the exception out as a value. If the login succeeds it returns nullopt,
    // and the check of error fails before its status is read.
    const std::optional<platform::http::HttpError> error = [this]() -> std::optional<platform::http::HttpError> {
      try {
        (void)runTask(api->postLogin(QStringLiteral("demo@corvel.vn"), QStringLiteral("wrong")));
      } catch (const platform::http::HttpError& failure) {
        return failure;
      }
      return std::nullopt;
    }();
    QVERIFY(error);
    QCOMPARE(error->status(), 401);
  }

  void postGoogleLoginSendsTheIdToken() {
    // The reply and the expected Staff both come from staffJson, so the whole object can be
    // compared. The reply has no permissions key, which must give an unset optional, not an empty
    // set.
    const json staff = test::staffJson();
    standIn->service().queueReplies("POST", "/auth/google",
                                    {Reply::json({{"access_token", "a"}, {"refresh_token", "r"}, {"staff", staff}})});
    const LoginResult result = runTask(api->postGoogleLogin(QStringLiteral("google-id")));
    QCOMPARE(result.accessToken, QStringLiteral("a"));
    QCOMPARE(result.staff, test::makeStaff());
    QVERIFY(!result.permissions);
    QCOMPARE(bodyOf(onlyRequest()), (json{{"id_token", "google-id"}}));
  }

  void postBiometricRevokeSendsTheKey() {
    // The empty key goes first, while the request list is still empty; onlyRequest then shows that
    // just the second call was sent.
    runTask(api->postBiometricRevoke(QString()));
    QVERIFY(standIn->service().requests().isEmpty());  // nothing is sent for an empty key
    runTask(api->postBiometricRevoke(QStringLiteral("key-1")));
    const Request sent = onlyRequest();
    QCOMPARE(sent.path, QStringLiteral("/auth/sinh-trac/huy"));
    QCOMPARE(bodyOf(sent), (json{{"khoa_sinh_trac", "key-1"}}));
  }

  void postLogoutSendsTheRefreshToken() {
    // Issued by the service, because with a token it never knew the last check would hold even if
    // logout revoked nothing.
    const QString refresh = standIn->service().state().issueRefreshToken(QString::fromLatin1(StandIn::demoStaffId));
    runTask(api->postLogout(refresh));
    const Request sent = onlyRequest();
    QCOMPARE(sent.path, QStringLiteral("/auth/logout"));
    QCOMPARE(bodyOf(sent), (json{{"refresh_token", refresh.toStdString()}}));
    QCOMPARE(sent.bearerToken(), access);
    QVERIFY(!standIn->service().state().staffForRefreshToken(refresh));
  }

  void postLogoutAllSendsNoBody() {
    runTask(api->postLogoutAll());
    const Request sent = onlyRequest();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.path, QStringLiteral("/auth/logout-all"));
    // Checks the raw body, since bodyOf would give the same null value for a body that is the JSON
    // text null.
    QVERIFY(sent.body.isEmpty());
    // The service issued this token in init, so its absence now shows that the call revoked it.
    QVERIFY(!standIn->service().state().staffForToken(access));
  }
};

// The moc include that follows is needed because a Q_OBJECT class is declared in this source file
// and not in a header.
CORVEL_TEST(AuthApiTest);
#include "tst_auth_api.moc"
