#include "app/auth/jwt_claims.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::platform::http::BaseOptions;
using corvel::platform::http::HttpClient;
using corvel::platform::http::HttpError;
using corvel::platform::http::HttpResponse;
using corvel::test::runTask;
using corvel::test::StandIn;

namespace {

// The status and body of the answer, whatever the status.
std::pair<int, nlohmann::json> answer(QCoro::Task<HttpResponse> task) {
  // The client throws HttpError for a refusal, so both outcomes are folded into one pair. An error
  // without a response gives a null body; exceptions of other types pass through and fail the
  // test.
  try {
    HttpResponse response = runTask(std::move(task));
    return {response.status, response.body};
  } catch (const HttpError& error) {
    return {error.status(), error.response() ? error.response()->body : nlohmann::json()};
  }
}

}  // namespace

class StandInScriptsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QNetworkAccessManager> network_;
  std::unique_ptr<StandIn> standIn_;

  // Reads the address on each call because standIn_ changes from test to test. Callers use the
  // client as a temporary, which works since answer() runs the task to its end within the same
  // expression; a task stored and run later would outlive its client.
  HttpClient client(const QString& token = {}) {
    BaseOptions options{standIn_->apiBaseUrl(), {{"Content-Type", "application/json"}}, 5s};
    if (!token.isEmpty()) options.headers.set("Authorization", "Bearer " + token.toLatin1());
    return HttpClient(network_.get(), options);
  }

  std::pair<int, nlohmann::json> refresh(const std::string& token, const std::string& requestId) {
    return answer(client().post(QStringLiteral("/auth/refresh"),
                                nlohmann::json{{"refresh_token", token}, {"client_request_id", requestId}}));
  }

 private Q_SLOTS:
  void initTestCase() {
    corvel::test::trustTestCa();
    network_ = std::make_unique<QNetworkAccessManager>();
  }
  void init() { standIn_ = std::make_unique<StandIn>(); }
  void cleanup() { standIn_.reset(); }
  void cleanupTestCase() { network_.reset(); }

  void queuedRepliesComeFirstThenTheRoute() {
    standIn_->service().route("GET", QStringLiteral("/ping"), [](const Request&) { return Reply::json("route"); });
    // The two queued replies serve the first two calls in order, then the route answers the third.
    // A client that resent after a 503 would take "queued" inside the first call and break its
    // comparison.
    standIn_->service().queueReplies(
        "GET", QStringLiteral("/ping"),
        {Reply::error(503, QStringLiteral("BUSY"), QStringLiteral("busy")), Reply::json("queued")});
    standIn_->service().queueReplies("GET", QStringLiteral("/nowhere"), {Reply::json("once")});
    QCOMPARE(answer(client().get(QStringLiteral("/ping"))).first, 503);
    QCOMPARE(answer(client().get(QStringLiteral("/ping"))).second, nlohmann::json("queued"));
    QCOMPARE(answer(client().get(QStringLiteral("/ping"))).second, nlohmann::json("route"));
    QCOMPARE(answer(client().get(QStringLiteral("/nowhere"))).second, nlohmann::json("once"));
    QCOMPARE(answer(client().get(QStringLiteral("/nowhere"))).first, 404);
    // Requests answered from the queue are recorded too: two queued and one routed make 3.
    QCOMPARE(standIn_->service().requestsTo("GET", QStringLiteral("/ping")).size(), 3);
  }

  void heldHandshakesNeverComplete() {
    standIn_->service().holdHandshakes(true);
    QSslSocket socket;
    QSignalSpy encrypted(&socket, &QSslSocket::encrypted);
    QSignalSpy disconnected(&socket, &QSslSocket::disconnected);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), standIn_->service().port());
    // wait() gives false after 300 ms without the signal. The state check then tells a held
    // handshake from a refused connection: TCP is up and TLS is still pending.
    QVERIFY(!encrypted.wait(300));
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    standIn_->service().holdHandshakes(false);
    // Ending the hold drops the waiting socket instead of finishing its handshake; a new
    // connection then works as usual.
    QVERIFY(disconnected.wait(2000));
    QCOMPARE(answer(client().get(QStringLiteral("/system/status"))).first, 200);
  }

  void protectedRoutesNeedAValidBearerToken() {
    QCOMPARE(answer(client().get(QStringLiteral("/auth/me"))).second["error"]["code"], "UNAUTHORIZED");
    QCOMPARE(answer(client(QStringLiteral("made-up")).get(QStringLiteral("/auth/me"))).first, 401);
    const auto [status, body] = answer(client(standIn_->issueToken()).get(QStringLiteral("/auth/me")));
    QCOMPARE(status, 200);
    QCOMPARE(body["id"], StandIn::demoStaffId);
    QVERIFY(!body.contains("password"));
  }

  void refreshTradesTheTokenForANewPairOnce() {
    const std::string first =
        standIn_->service().state().issueRefreshToken(QString::fromLatin1(StandIn::demoStaffId)).toStdString();
    const auto [status, pair] = refresh(first, "id-1");
    QCOMPARE(status, 200);
    QVERIFY(pair["access_token"].is_string() && pair["refresh_token"].is_string());
    QVERIFY(pair["refresh_token"] != first);
    const QString access = QString::fromStdString(pair["access_token"].get<std::string>());
    QCOMPARE(answer(client(access).get(QStringLiteral("/auth/me"))).first, 200);

    // The same request again (its reply was lost) gets the same answer.
    QCOMPARE(refresh(first, "id-1"), std::make_pair(200, pair));
    // A spent token is refused; so is an id used for another token, and a body without both.
    const auto spent = refresh(first, "id-2");
    QCOMPARE(spent.first, 401);
    QCOMPARE(spent.second["error"]["code"], "SESSION_REVOKED");
    const auto reused = refresh(pair["refresh_token"].get<std::string>(), "id-1");
    QCOMPARE(reused.first, 409);
    QCOMPARE(reused.second["error"]["message"], "client_request_id was already used for a different request");
    QCOMPARE(refresh("", "id-3").first, 400);
    // The 409 above must not have used up the second token: it still trades under an id of its
    // own.
    QCOMPARE(refresh(pair["refresh_token"].get<std::string>(), "id-4").first, 200);
  }

  // Access tokens are JWTs as the service issues them: the client's expiry and skew code reads
  // their times, and the stand-in holds them to their signature and their "exp".
  void accessTokensAreSignedJwtsThatExpire() {
    const QString token = standIn_->issueToken();
    const std::optional<nlohmann::json> claims = corvel::decodeJwtPayload(token);
    QVERIFY(claims);
    QCOMPARE((*claims)["sub"], StandIn::demoStaffId);
    const qint64 issuedAt = (*claims)["iat"].get<qint64>();
    QVERIFY(qAbs(issuedAt - QDateTime::currentSecsSinceEpoch()) <= 5);
    QCOMPARE((*claims)["exp"].get<qint64>() - issuedAt, 15 * 60);
    // 15 * 60 is 900, so a token issued at second 1000 ends at 1900, and readJwtTime has to give
    // that same moment.
    QCOMPARE(corvel::readJwtTime(token, "exp"),
             std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(issuedAt + 900)));
    // Both tokens may come from the same second, so "iat" and "exp" cannot be relied on to tell
    // them apart.
    QVERIFY(standIn_->issueToken() != token);

    // Another payload under the same signature is refused, and so is a token past its "exp".
    QStringList parts = token.split(QLatin1Char('.'));
    nlohmann::json forged = *claims;
    forged["exp"] = issuedAt + 365 * 24 * 3600;
    // The payload is swapped for one that ends a year after issue, encoded as JWTs are, in
    // base64url without padding, so that the signature and not the format is the reason for the
    // refusal.
    parts[1] = QString::fromLatin1(QByteArray::fromStdString(forged.dump())
                                       .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    QCOMPARE(answer(client(parts.join(QLatin1Char('.'))).get(QStringLiteral("/auth/me"))).first, 401);
    // A lifetime of -1 puts "exp" one second before "iat", so the token is already expired when
    // issued.
    standIn_->service().state().setAccessTokenLifetime(std::chrono::seconds(-1));
    const auto [status, body] = answer(client(standIn_->issueToken()).get(QStringLiteral("/auth/me")));
    QCOMPARE(status, 401);
    QCOMPARE(body["error"]["code"], "TOKEN_EXPIRED");
    // The lifetime counts at issue: the earlier token keeps its own "exp" and is still accepted.
    QCOMPARE(answer(client(token).get(QStringLiteral("/auth/me"))).first, 200);
  }

  // A stand-in started again with the same sessions file still knows the sessions it issued.
  void sessionsOutliveARestart() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sessions.json"));
    const QString staffId = QString::fromLatin1(StandIn::demoStaffId);
    QString access;
    QString refresh;
    QString revoked;
    {
      corvel::devservice::ServiceState first =
          corvel::devservice::ServiceState::fromFile(corvel::devservice::ServiceState::demoSeedPath());
      // The folder is still empty here, so a sessions file that does not exist yet has to be
      // accepted.
      first.keepSessionsIn(path);
      access = first.issueAccessToken(staffId);
      refresh = first.issueRefreshToken(staffId);
      revoked = first.issueRefreshToken(staffId);
      first.revokeRefreshToken(revoked);
    }
    // The first state ended with its block, so the second can know the tokens only through the
    // file and the seed.
    corvel::devservice::ServiceState again =
        corvel::devservice::ServiceState::fromFile(corvel::devservice::ServiceState::demoSeedPath());
    again.keepSessionsIn(path);
    QVERIFY(again.staffForToken(access));
    QVERIFY(again.staffForRefreshToken(refresh));
    QVERIFY(!again.staffForRefreshToken(revoked));
    QVERIFY(again.staffForToken(again.issueAccessToken(staffId)));

    QFile broken(dir.filePath(QStringLiteral("broken.json")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("[]");
    // Closing writes out QFile's buffer. The content is valid JSON but a list, so the refusal is
    // about its shape, not its syntax.
    broken.close();
    QVERIFY_THROWS_EXCEPTION(corvel::devservice::SeedError, again.keepSessionsIn(broken.fileName()));
  }
};
CORVEL_TEST(StandInScriptsTest);

#include "tst_stand_in_scripts.moc"
