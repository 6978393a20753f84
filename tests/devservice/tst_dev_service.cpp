#include "devservice/dev_service.h"
#include "tests/support/event_loop_probe.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <memory>
#include <optional>

using corvel::devservice::DevService;
using corvel::devservice::Handshake;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::StandIn;

namespace {

// What remains of a reply once it is deleted: `send` copies everything out, so tests need not
// manage the reply's lifetime.
struct Exchange {
  bool finished = false;
  // Stays apart from `status`, because a connection can fail without any HTTP answer.
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  int status = 0;  // 0 when no reply arrived
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;
  qint64 elapsedMs = 0;

  // Header names are compared without regard to case and the first match wins. A missing header
  // and one with an empty value both give an empty result.
  QByteArray header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
      if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
  }
};

// Sends one request and waits up to ten seconds, running this thread's event loop meanwhile. On a
// timeout `finished` is false and the other fields hold whatever the reply had by then, so callers
// check `finished` or an expected status or error.
Exchange send(QNetworkAccessManager& network, const QNetworkRequest& request, const QByteArray& verb,
              const QByteArray& body = {}) {
  // Started before the request goes out, so the measured time covers the whole exchange and can be
  // checked against a minimum delay.
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
  QSignalSpy finished(reply.get(), &QNetworkReply::finished);
  Exchange exchange;
  // The spy notices only signals sent after its creation, so a reply that has already finished is
  // asked directly instead of being waited for.
  exchange.finished = reply->isFinished() || finished.wait(10000);
  exchange.elapsedMs = clock.elapsed();
  exchange.error = reply->error();
  // Without a response the attribute is an invalid variant, which converts to 0.
  exchange.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  exchange.body = reply->readAll();
  exchange.headers = reply->rawHeaderPairs();
  return exchange;
}

// With exceptions turned off, malformed text gives a discarded value, which is neither an object
// nor an array, so a check such as `is_array` fails instead of the parser throwing.
nlohmann::json parse(const QByteArray& body) {
  return nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

// One TLS connection to the stand-in that sends raw bytes and gathers what comes back.
struct RawClient {
  // Used where `QNetworkAccessManager` would hide too much: two requests in one write, the exact
  // bytes of a reply, or the moment the connection closes.
  QSslSocket socket;
  QByteArray received;

  // False when the TLS handshake does not complete.
  bool open(quint16 port) {
    // Connected before the handshake starts so that no bytes are missed. The lambda keeps `this`,
    // so the client must stay where it was created.
    QObject::connect(&socket, &QIODevice::readyRead, &socket, [this] { received += socket.readAll(); });
    QSignalSpy encrypted(&socket, &QSslSocket::encrypted);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return encrypted.wait(10000);
  }
  // Whether the stand-in closed the connection (all it sent is in received then).
  bool waitClosed() {
    // An already closed socket sends no further `disconnected`, hence the look at its state first.
    // The minute allows for a large reply still arriving.
    QSignalSpy disconnected(&socket, &QSslSocket::disconnected);
    return socket.state() == QAbstractSocket::UnconnectedState || disconnected.wait(60000);
  }
};

// A route "/lines" that answers a copy of the state's "lines", a list of this many order lines,
// large enough that its text would take this thread a good while to write; the text it answers.
constexpr int largeListLines = 60000;
// Fills the state before registering the route and returns the same list as text, so a test can
// compare a reply byte for byte. The service must outlive the route, which refers to it.
QByteArray routeLargeList(DevService& service) {
  nlohmann::json& lines = service.state().data()["lines"];
  lines = nlohmann::json::array();
  for (int i = 0; i < largeListLines; ++i) {
    lines.push_back({{"id", "line-" + std::to_string(i)},
                     {"item_name", "Cơm tấm sườn bì chả"},
                     {"item_price", 45000},
                     {"options", {"Thêm trứng"}}});
  }
  // Copies the list out of the state on every request, so the route can answer repeatedly.
  service.route("GET", QStringLiteral("/lines"),
                [&service](const Request&) { return Reply::json(service.state().data()["lines"]); });
  // Taken from the same list the route answers with, in the compact form without spaces or line
  // breaks.
  return QByteArray::fromStdString(lines.dump());
}

}  // namespace

class DevServiceTest : public QObject {
  Q_OBJECT
  std::unique_ptr<StandIn> standIn_;
  std::unique_ptr<QNetworkAccessManager> network_;

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  // Runs before every test function and again for every data row, so a row never sees state
  // changed by the row before it.
  void init() {
    standIn_ = std::make_unique<StandIn>();
    network_ = std::make_unique<QNetworkAccessManager>();
  }

  void cleanup() {
    // Client connections go before the server they lead to. Resetting an empty pointer does
    // nothing, so tests that have already reset one are fine here.
    network_.reset();
    standIn_.reset();
  }

  void recordsEveryRequest() {
    standIn_->service().route("POST", QStringLiteral("/orders/:id/notes"), [](const Request&) {
      return Reply::json({{"ok", true}}, 201);
    });
    // The escaped slash must not split the segment: `a%2Fb` has to match `:id` as one piece,
    // giving "a/b", while the recorded path keeps its escape. In the query, `%C3%A0` is the
    // two-byte UTF-8 form of one letter.
    QNetworkRequest request(standIn_->apiUrl(QStringLiteral("/orders/a%2Fb/notes?page=2&q=c%C3%A0")));
    request.setRawHeader("Authorization", "Bearer token-1");
    request.setRawHeader("X-Trace", "abc");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray body = QStringLiteral(R"({"note":"xin chào"})").toUtf8();

    const Exchange exchange = send(*network_, request, "POST", body);
    QVERIFY(exchange.finished);
    QCOMPARE(exchange.status, 201);
    QCOMPARE(parse(exchange.body), nlohmann::json({{"ok", true}}));

    // Looked up by the escaped path without the query, which is recorded separately.
    const QList<Request> recorded = standIn_->waitForRequests("POST", QStringLiteral("/orders/a%2Fb/notes"));
    QCOMPARE(recorded.size(), 1);
    const Request& got = recorded.first();
    QCOMPARE(got.param(QStringLiteral("id")), QStringLiteral("a/b"));
    QCOMPARE(got.query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    QCOMPARE(got.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("cà"));
    // Sent as `X-Trace` and asked for in lower case, so the recorded headers must be found
    // regardless of case.
    QCOMPARE(got.header("x-trace"), QByteArray("abc"));
    QCOMPARE(got.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(got.bearerToken(), QStringLiteral("token-1"));
    // Compared as raw bytes, so the accented letter must arrive exactly as it was encoded.
    QCOMPARE(got.body, body);
    QCOMPARE(got.json()["note"], "xin chào");
    QVERIFY(!got.webSocket);
  }

  // An empty `headerName` means that no header is added, and `delayMs` is the least time the
  // exchange must take.
  void scriptedReply_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("headerName");
    QTest::addColumn<QByteArray>("headerValue");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("created, with a header")
        << 201 << QByteArray("X-Request-Id") << QByteArray("r-1") << QByteArray(R"({"id":"o1"})") << 0;
    QTest::newRow("429 with Retry-After") << 429 << QByteArray("Retry-After") << QByteArray("3")
                                          << QByteArray(R"({"error":{"code":"RATE_LIMITED"}})") << 0;
    // A JSON text may be a lone string, so the service must pass the quoted word through without
    // wrapping it in an object.
    QTest::newRow("bare string body") << 200 << QByteArray() << QByteArray() << QByteArray(R"("ok")") << 0;
    QTest::newRow("delayed") << 200 << QByteArray() << QByteArray() << QByteArray("{}") << 150;
  }

  void scriptedReply() {
    QFETCH(int, status);
    QFETCH(QByteArray, headerName);
    QFETCH(QByteArray, headerValue);
    QFETCH(QByteArray, body);
    QFETCH(int, delayMs);
    // The row's values are captured by copy and used when the request arrives, inside `send`.
    standIn_->service().route("GET", QStringLiteral("/scripted"), [=](const Request&) {
      Reply reply;
      reply.status = status;
      reply.body = body;
      if (!headerName.isEmpty()) reply.withHeader(headerName, headerValue);
      return reply.after(std::chrono::milliseconds(delayMs));
    });

    const Exchange exchange = send(*network_, QNetworkRequest(standIn_->apiUrl(QStringLiteral("/scripted"))), "GET");
    QVERIFY(exchange.finished);
    QCOMPARE(exchange.status, status);
    QCOMPARE(exchange.body, body);
    if (!headerName.isEmpty()) QCOMPARE(exchange.header(headerName), headerValue);
    // Only a lower bound is checked: for the 150 ms row a loaded machine may take longer, but an
    // answer after 100 ms would mean the delay was ignored.
    QVERIFY2(exchange.elapsedMs >= delayMs, qPrintable(QString::number(exchange.elapsedMs)));
  }

  // What a hostile or broken server sends, scripted.
  void hostileReplies_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("redirect") << QStringLiteral("redirect");
    QTest::newRow("deep") << QStringLiteral("deep");
    QTest::newRow("huge") << QStringLiteral("huge");
    QTest::newRow("invalid UTF-8") << QStringLiteral("invalid UTF-8");
  }
  void hostileReplies() {
    QFETCH(QString, kind);
    // One route serves every row; a kind that matches none of the conditions falls through to the
    // invalid UTF-8 reply.
    standIn_->service().route("GET", QStringLiteral("/hostile"), [kind](const Request&) {
      if (kind == QLatin1String("redirect"))
        return Reply::redirect(307, QStringLiteral("https://localhost:1/elsewhere"));
      if (kind == QLatin1String("deep")) return Reply::deepJson(300);
      if (kind == QLatin1String("huge")) return Reply::hugeJson(3 * 1024 * 1024);
      return Reply::errorWithInvalidUtf8(422, QStringLiteral("INVALID"));
    });
    QNetworkRequest request(standIn_->apiUrl(QStringLiteral("/hostile")));
    // Keeps the manager from following the redirect, so that the 307 and its `Location` header
    // themselves can be examined.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const Exchange exchange = send(*network_, request, "GET");
    QVERIFY(exchange.finished);
    if (kind == QLatin1String("redirect")) {
      QCOMPARE(exchange.status, 307);
      QCOMPARE(exchange.header("Location"), QByteArray("https://localhost:1/elsewhere"));
    } else if (kind == QLatin1String("deep")) {
      // Depth 300 means 300 opening and 300 closing brackets, a body of exactly 600 bytes.
      QCOMPARE(exchange.body, QByteArray(300, '[') + QByteArray(300, ']'));
    } else if (kind == QLatin1String("huge")) {
      // At least 3,145,728 bytes, still arriving whole and as one valid array.
      QVERIFY(exchange.body.size() >= 3 * 1024 * 1024);
      QVERIFY(parse(exchange.body).is_array());
    } else {
      QCOMPARE(exchange.status, 422);
      QVERIFY(!exchange.body.isValidUtf8());
      // The parser refuses invalid UTF-8. Going through `QString` replaces the bad bytes with the
      // replacement character, after which the error code can be read.
      QVERIFY(parse(QString::fromUtf8(exchange.body).toUtf8())["error"]["code"] == "INVALID");
    }
  }

  // The route does its work, then the connection closes instead of the reply.
  void dropAfterProcessingRunsTheRouteThenCloses() {
    int processed = 0;
    // Counts actual runs of the handler, which is how the test tells a processed request from one
    // that was merely received.
    standIn_->service().route("GET", QStringLiteral("/work"), [&processed](const Request&) {
      ++processed;
      return Reply::json({{"done", processed}});
    });
    // Qt may send a GET again by itself when the connection closes without a reply. Allowing 20
    // drops keeps such a repeat from being answered.
    standIn_->service().dropAfterProcessing("GET", QStringLiteral("/work"), 20);
    const Exchange dropped = send(*network_, QNetworkRequest(standIn_->apiUrl(QStringLiteral("/work"))), "GET");
    QVERIFY(dropped.finished);
    QCOMPARE(dropped.error, QNetworkReply::RemoteHostClosedError);
    QVERIFY(processed >= 1);
    // The number of runs depends on how often Qt repeated the request, so it is compared with the
    // recorded requests instead of a fixed number.
    QCOMPARE(processed, standIn_->service().requestsTo("GET", QStringLiteral("/work")).size());

    // Zero ends the dropping, and the route registered above answers normally again.
    standIn_->service().dropAfterProcessing("GET", QStringLiteral("/work"), 0);
    const Exchange answered = send(*network_, QNetworkRequest(standIn_->apiUrl(QStringLiteral("/work"))), "GET");
    QCOMPARE(answered.status, 200);
    // The reply carries the counter as it stood when its route ran, so equality shows that the
    // answer came from the latest run.
    QCOMPARE(parse(answered.body)["done"], processed);
  }

  void droppedConnectionIsANetworkError() {
    standIn_->service().route("GET", QStringLiteral("/drop"), [](const Request&) { return Reply::drop(); });

    const Exchange exchange = send(*network_, QNetworkRequest(standIn_->apiUrl(QStringLiteral("/drop"))), "GET");
    QVERIFY(exchange.finished);
    QCOMPARE(exchange.error, QNetworkReply::RemoteHostClosedError);
    // No status line ever came, which separates this from a server that answers with an error
    // status.
    QCOMPARE(exchange.status, 0);
    // Checks for at least one request, not exactly one, because Qt may have repeated it.
    QVERIFY(!standIn_->service().requestsTo("GET", QStringLiteral("/drop")).isEmpty());
  }

  // A reply held past the end of its connection is dropped, not written to a dead socket.
  void heldReplyDoesNotOutliveItsConnection() {
    // Empty until the route runs; the copy kept here lets the test answer long after the handler
    // has returned.
    std::optional<Responder> held;
    standIn_->service().routeAsync("GET", QStringLiteral("/held"),
                                   [&held](const Request&, Responder responder) { held = responder; });
    std::unique_ptr<QNetworkReply> reply(network_->get(QNetworkRequest(standIn_->apiUrl(QStringLiteral("/held")))));
    // The request must have reached the route before it is aborted, otherwise there would be no
    // responder to test.
    QCOMPARE(standIn_->waitForRequests("GET", QStringLiteral("/held")).size(), 1);
    QVERIFY(held && held->isOpen());

    reply->abort();
    // `abort` ends only the client's side at once; the service learns of it through the event
    // loop, so this has to be awaited.
    QTRY_VERIFY(!held->isOpen());
    held->send(Reply::json({{"late", true}}));
    reply.reset();
    network_.reset();  // closes every connection; the held responder's is long gone
    // A responder whose connection has ended must go on ignoring `send`, however often it is
    // called.
    held->send(Reply::json({{"later", true}}));
  }

  // The timer of a delayed reply dies with its connection (ASan would see a write to a freed one).
  void delayedReplyDiesWithItsConnection() {
    standIn_->service().route("GET", QStringLiteral("/slow"),
                              [](const Request&) { return Reply::json({}).after(std::chrono::milliseconds(30)); });
    standIn_->service().route("GET", QStringLiteral("/later"),
                              [](const Request&) { return Reply::json({}).after(std::chrono::milliseconds(90)); });
    std::unique_ptr<QNetworkReply> slow(network_->get(QNetworkRequest(standIn_->apiUrl(QStringLiteral("/slow")))));
    // Aborting before the request arrives would leave no delayed reply behind, and the test would
    // pass without testing anything.
    QCOMPARE(standIn_->waitForRequests("GET", QStringLiteral("/slow")).size(), 1);
    // The 30 ms delay is already running here. The next request starts later and waits 90 ms with
    // the event loop turning, so the first delay runs out well within that time.
    slow->abort();

    // Answered only after the first delay has run out.
    const Exchange later = send(*network_, QNetworkRequest(standIn_->apiUrl(QStringLiteral("/later"))), "GET");
    QCOMPARE(later.status, 200);
  }

  void refusesAnUntrustedCertificate() {
    StandIn untrusted(StandIn::Certificate::untrusted);
    const Exchange exchange =
        send(*network_, QNetworkRequest(untrusted.apiUrl(QStringLiteral("/system/status"))), "GET");
    QVERIFY(exchange.finished);
    QCOMPARE(exchange.error, QNetworkReply::SslHandshakeFailedError);
    // The client gives up during the handshake, before any HTTP is sent, so the service must have
    // recorded nothing.
    QVERIFY(untrusted->requests().isEmpty());
  }

  // Follows one socket through its whole life: the handshake is recorded like a request, messages
  // pass in both directions, and the server closes with a code of its own.
  void webSocketFramesAndCloseCode() {
    standIn_->service().socketRoute(QStringLiteral("/ws/:storeId"));
    QWebSocket client;
    // All spies exist before `open`, so signals sent while the test waits for the server's end are
    // counted too.
    QSignalSpy connected(&client, &QWebSocket::connected);
    QSignalSpy messages(&client, &QWebSocket::textMessageReceived);
    QSignalSpy disconnected(&client, &QWebSocket::disconnected);
    QNetworkRequest request(standIn_->wsUrl(QStringLiteral("/ws/store-demo")));
    request.setRawHeader("Authorization", "Bearer ws-token");
    client.open(request);

    // This is the server's end of the connection; its request carries the path parameters and
    // headers of the handshake.
    corvel::devservice::ServerSocket* socket = standIn_->waitForSocket(QStringLiteral("/ws/store-demo"));
    QVERIFY(socket);
    QCOMPARE(socket->request().param(QStringLiteral("storeId")), QStringLiteral("store-demo"));
    const QList<Request> recorded = standIn_->service().requestsTo("GET", QStringLiteral("/ws/store-demo"));
    QCOMPARE(recorded.size(), 1);
    QVERIFY(recorded.first().webSocket);
    QCOMPARE(recorded.first().header("Authorization"), QByteArray("Bearer ws-token"));
    // The client may have connected during `waitForSocket`, and `wait` would then time out waiting
    // for a second signal, so the count is checked first.
    QVERIFY(connected.size() == 1 || connected.wait());

    socket->sendJson({{"type", "orderCreated"}, {"order_id", "o-1"}});
    QVERIFY(messages.wait());
    QCOMPARE(parse(messages.first().first().toString().toUtf8())["order_id"], "o-1");
    client.sendTextMessage(QStringLiteral("ping"));
    // The text travels through the event loop, so the server's list is polled until it holds
    // exactly this one message.
    QTRY_COMPARE(socket->receivedMessages(), QStringList{QStringLiteral("ping")});

    // Codes from 4000 to 4999 are left to applications, so 4001 can reach the client without
    // meaning anything to the WebSocket library.
    socket->close(4001, QStringLiteral("token expired"));
    QVERIFY(disconnected.wait());
    QCOMPARE(static_cast<int>(client.closeCode()), 4001);
    // A closed socket leaves the service's list, possibly a little after the client has noticed;
    // `socket` is not used from here on.
    QTRY_VERIFY(standIn_->service().sockets().isEmpty());
  }

  // A large JSON reply is written out as text beside this thread and sent a piece at a time, while
  // the thread goes on answering; the client reads exactly its text, and a request sent behind it
  // on the same connection is answered after it.
  void aLargeJsonReplyIsWrittenAsideInPieces() {
    DevService& service = standIn_->service();
    // Called for the seeded list and its text; the route it registers is replaced below.
    const QByteArray text = routeLargeList(service);
    // Handed over whole: what is weighed is the writing, not a route's copy.
    auto lines = std::make_shared<nlohmann::json>(service.state().data()["lines"]);
    // Moves the list out, so this route gives the full list only once; a second request would find
    // it emptied.
    service.route("GET", QStringLiteral("/lines"), [lines](const Request&) { return Reply::json(std::move(*lines)); });
    service.route("GET", QStringLiteral("/after"), [](const Request&) { return Reply::json({{"after", true}}); });
    RawClient client;
    QVERIFY(client.open(service.port()));
    // Started after the list is built and the client connected, so the setup does not count as a
    // gap.
    corvel::test::EventLoopProbe probe;
    // Both requests go out in one write. Only the second asks for the connection to close, so the
    // close marks the end of both replies.
    client.socket.write(
        "GET /lines HTTP/1.1\r\nHost: a\r\n\r\nGET /after HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    QVERIFY(client.waitClosed());
    const QByteArray& received = client.received;
    // Writing the text or sending it in one go on this thread would hold up the event loop, which
    // shows as a long gap between its turns.
    QVERIFY2(probe.longestGap() < std::chrono::seconds(1),
             qPrintable(QString::number(probe.longestGap().count())));

    // The first blank line ends the head; the body starts four bytes further on, after the two
    // line ends.
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    QVERIFY(headEnd > 0);
    const QByteArray head = received.first(headEnd);
    QVERIFY(head.startsWith("HTTP/1.1 200 OK\r\n"));
    // The length is in bytes, and `text` is already encoded, so letters that take several bytes
    // are counted correctly.
    QVERIFY(head.contains(QByteArray("\r\nContent-Length: " + QByteArray::number(text.size()))));
    QVERIFY(received.mid(headEnd + 4, text.size()) == text);
    // The second reply must begin right after the first body; a single byte too many or too few
    // would shift it and fail the next check.
    const QByteArray next = received.mid(headEnd + 4 + text.size());
    QVERIFY(next.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(next.endsWith("\r\n\r\n{\"after\":true}"));
  }

  // A read route reads the seed in place, also while a large reply being written still holds it:
  // the state makes no copy of its whole document on this thread for a read.
  void aReadCopiesNothingWhileAReplyHoldsTheSeed_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("the staff member's record") << QStringLiteral("/me/employee");
    QTest::newRow("the attendance status") << QStringLiteral("/attendance/me");
    QTest::newRow("the live orders") << QStringLiteral("/stores/store-demo/orders/pending");
    QTest::newRow("a store that never set its flag")
        << QStringLiteral("/stores/store-demo/settings/accepting-orders");
  }
  void aReadCopiesNothingWhileAReplyHoldsTheSeed() {
    QFETCH(QString, path);
    // Stands in for a large reply still being written: as long as this pointer lives, the document
    // is shared.
    const std::shared_ptr<const nlohmann::json> held = standIn_->service().state().snapshot();
    QNetworkRequest request(standIn_->apiUrl(path));
    // The token is issued while the snapshot is held, so the final check also covers that step.
    request.setRawHeader("Authorization", "Bearer " + standIn_->issueToken().toLatin1());
    const Exchange exchange = send(*network_, request, "GET");
    QVERIFY(exchange.finished);
    QCOMPARE(exchange.status, 200);
    // Compares addresses, not contents: a copy made for the read would hold equal data but be a
    // different object.
    QVERIFY(standIn_->service().state().snapshot() == held);
  }

  // A client that goes while its reply is written aside leaves nothing behind: the next client is
  // served, and the stand-in can stop while a reply of a third is still being written.
  void aReplyWrittenAsideOutlivesNeitherItsClientNorTheStandIn() {
    const QByteArray text = routeLargeList(standIn_->service());
    // Each request asks for the connection to close, which is what lets `waitClosed` mark the end
    // of a reply.
    constexpr char request[] = "GET /lines HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    {
      RawClient gone;
      QVERIFY(gone.open(standIn_->service().port()));
      gone.socket.write(request);
      // The request must have arrived before the client goes, so that there is a reply to abandon.
      QCOMPARE(standIn_->waitForRequests("GET", QStringLiteral("/lines")).size(), 1);
      // Drops the connection immediately instead of closing it in an orderly way.
      gone.socket.abort();
    }
    RawClient served;
    QVERIFY(served.open(standIn_->service().port()));
    served.socket.write(request);
    QVERIFY(served.waitClosed());
    // The head's blank line followed by the whole text at the very end shows that the body is
    // complete and nothing comes after it.
    QVERIFY(served.received.endsWith(QByteArray(QByteArray("\r\n\r\n") + text)));

    RawClient left;
    QVERIFY(left.open(standIn_->service().port()));
    left.socket.write(request);
    // Recorded requests add up over the test, so the third client's request is the third one:
    // those of `gone` and `served` come first.
    QCOMPARE(standIn_->waitForRequests("GET", QStringLiteral("/lines"), 3).size(), 3);
    // Destroys the service with the third request outstanding; `cleanup` then finds the pointer
    // already empty.
    standIn_.reset();
    // Only the close is required. How much of the reply arrived by then depends on timing, so the
    // bytes are not checked.
    QVERIFY(left.waitClosed());
  }

  // Stopping the stand-in with a socket open and a reply still delayed is clean on both ends.
  void stopsWithOpenSocketAndDelayedReply() {
    standIn_->service().socketRoute(QStringLiteral("/ws/:storeId"));
    // A minute is far longer than the waits below, so the reply can finish in time only because
    // its connection was closed.
    standIn_->service().route("GET", QStringLiteral("/slow"),
                              [](const Request&) { return Reply::json({}).after(std::chrono::minutes(1)); });
    QWebSocket client;
    QSignalSpy disconnected(&client, &QWebSocket::disconnected);
    client.open(standIn_->wsUrl(QStringLiteral("/ws/store-demo")));
    QVERIFY(standIn_->waitForSocket());
    std::unique_ptr<QNetworkReply> reply(network_->get(QNetworkRequest(standIn_->apiUrl(QStringLiteral("/slow")))));
    // Both the socket and the delayed request must have reached the service before it is
    // destroyed, or the stop would have nothing to end.
    QCOMPARE(standIn_->waitForRequests("GET", QStringLiteral("/slow")).size(), 1);

    standIn_.reset();
    QVERIFY(disconnected.size() == 1 || disconnected.wait());
    QTRY_VERIFY(reply->isFinished());
    QVERIFY(reply->error() != QNetworkReply::NoError);
  }

  void refusedHandshakeCarriesTheStatus_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("403") << 403;
    QTest::newRow("401") << 401;
  }

  void refusedHandshakeCarriesTheStatus() {
    QFETCH(int, status);
    // The second argument decides each handshake from its request; without it, as in the other
    // socket tests, the connection is accepted.
    standIn_->service().socketRoute(QStringLiteral("/ws/desk/:code"),
                                    [status](const Request&) { return Handshake::refuse(status); });
    QWebSocket client;
    QSignalSpy connected(&client, &QWebSocket::connected);
    // `error` is also the name of a getter, so the signal has to be picked by its argument type.
    QSignalSpy failed(&client, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error));
    client.open(standIn_->wsUrl(QStringLiteral("/ws/desk/M-1")));

    QVERIFY(failed.wait());
    // The client reports the refusal as a socket error, so the HTTP status is looked for in the
    // error text.
    QVERIFY2(client.errorString().contains(QString::number(status)), qPrintable(client.errorString()));
    QCOMPARE(connected.size(), 0);
    // A refused handshake is still recorded as a request but never becomes a socket.
    QCOMPARE(standIn_->service().requestsTo("GET", QStringLiteral("/ws/desk/M-1")).size(), 1);
    QVERIFY(standIn_->service().sockets().isEmpty());
  }

  // `code` is the expected error code and stays empty for the accepted row. The first row sends a
  // valid body without a token, so its 401 shows that sign-in is checked before the terms.
  void termsAcceptance_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::newRow("no token") << false << QByteArray(R"({"accepted_terms":true,"accepted_privacy":true})") << 401
                              << "UNAUTHORIZED";
    QTest::newRow("not an object") << true << QByteArray("[true,true]") << 400 << "TERMS_NOT_ACCEPTED";
    QTest::newRow("terms refused") << true << QByteArray(R"({"accepted_terms":false,"accepted_privacy":true})") << 400
                                   << "TERMS_NOT_ACCEPTED";
    QTest::newRow("privacy missing") << true << QByteArray(R"({"accepted_terms":true})") << 400 << "TERMS_NOT_ACCEPTED";
    // The text "true" is not the boolean true, so acceptance must not rest on a loose conversion.
    QTest::newRow("a text for true") << true << QByteArray(R"({"accepted_terms":"true","accepted_privacy":true})")
                                     << 400 << "TERMS_NOT_ACCEPTED";
    QTest::newRow("both accepted") << true << QByteArray(R"({"accepted_terms":true,"accepted_privacy":true})") << 200
                                   << QString();
  }

  // The seed's staff member with new terms to accept.
  void termsAcceptance() {
    QFETCH(bool, signedIn);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, code);
    const QString staffId = QStringLiteral("staff-terms");
    QCOMPARE(standIn_->service().state().staffById(staffId)->value("terms_required", false), true);
    QNetworkRequest request(standIn_->apiUrl(QStringLiteral("/me/terms/accept")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QString token = standIn_->issueToken(staffId);
    if (signedIn) request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    const Exchange exchange = send(*network_, request, "POST", body);
    QVERIFY(exchange.finished);
    QCOMPARE(exchange.status, status);
    const nlohmann::json reply = parse(exchange.body);
    if (status != 200) {
      QCOMPARE(QString::fromStdString(reply["error"]["code"].get<std::string>()), code);
      // A refusal must leave the account as it was, with the terms still to be accepted.
      QCOMPARE(standIn_->service().state().staffById(staffId)->value("terms_required", false), true);
      return;
    }
    QCOMPARE(reply["staff"]["id"], "staff-terms");
    QCOMPARE(reply["staff"]["terms_required"], false);
    QVERIFY(reply["permissions"].is_array());
    const QString fresh = QString::fromStdString(reply["access_token"].get<std::string>());
    // Acceptance hands out a new access token, so the client has to replace the one it sent.
    QVERIFY(!fresh.isEmpty() && fresh != token);
    QVERIFY(!reply["refresh_token"].get<std::string>().empty());
    QNetworkRequest me(standIn_->apiUrl(QStringLiteral("/auth/me")));
    // Signs in with the new token, showing both that it works and that the cleared flag was
    // stored, not just written into the reply.
    me.setRawHeader("Authorization", "Bearer " + fresh.toLatin1());
    const Exchange after = send(*network_, me, "GET");
    QCOMPARE(after.status, 200);
    QCOMPARE(parse(after.body)["terms_required"], false);
  }

  void authMe_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("status");
    QTest::newRow("no token") << QString() << 401;
    QTest::newRow("unknown token") << QStringLiteral("not-issued") << 401;
    QTest::newRow("issued token") << QStringLiteral("issue") << 200;
  }

  void authMe() {
    QFETCH(QString, token);
    QFETCH(int, status);
    if (token == QLatin1String("issue")) token = standIn_->issueToken();
    QNetworkRequest request(standIn_->apiUrl(QStringLiteral("/auth/me")));
    // Without a token the header is left out altogether, a different case from sending an unknown
    // token.
    if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token.toLatin1());

    const Exchange exchange = send(*network_, request, "GET");
    QVERIFY(exchange.finished);
    QCOMPARE(exchange.status, status);
    const nlohmann::json body = parse(exchange.body);
    if (status == 401) {
      QCOMPARE(body["error"]["code"], "UNAUTHORIZED");
      return;
    }
    QCOMPARE(body["email"], "demo@corvel.vn");
    QCOMPARE(body["store_id"], "store-demo");
    QVERIFY(body["store_name"].is_string());
    QVERIFY(body["role"].is_string());
    // The account's password must not travel to the client with the rest of the record.
    QVERIFY(!body.contains("password"));
    // Each permission is looked up on its own, so a failure names the missing one; extra
    // permissions are allowed.
    for (const char* permission : {"orders", "tables", "payments", "kitchen", "inventory", "menu", "delivery",
                                   "orders.history", "store.open_close"}) {
      QVERIFY2(
          std::find(body["permissions"].begin(), body["permissions"].end(), permission) != body["permissions"].end(),
          permission);
    }
  }

  // Sends no Authorization header, since a client may ask for the status before anyone has signed
  // in.
  void systemStatusIsPublic() {
    const Exchange exchange =
        send(*network_, QNetworkRequest(standIn_->apiUrl(QStringLiteral("/system/status"))), "GET");
    QCOMPARE(exchange.status, 200);
    const nlohmann::json body = parse(exchange.body);
    QVERIFY(body["notices"].is_array());
    // The time must be a string in ISO form that Qt can parse; its value is not compared with the
    // clock.
    QVERIFY(
        QDateTime::fromString(QString::fromStdString(body["bay_gio"].get<std::string>()), Qt::ISODateWithMs).isValid());
  }

  // The program that scripts/run starts: it says "listening" with its URL once it serves, and with
  // a sessions file it still knows a sign-in after a restart.
  void programAnnouncesItsUrl() {
    const QString program = QStringLiteral(CORVEL_BINARY_DIR "/devservice/corvel_devservice");
    if (!QFileInfo::exists(program)) QSKIP("corvel_devservice is not built");
    // Listening without a port number makes the system pick a free one, which is released again
    // for the program. Both starts use it, so the URL stays the same.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const QString certs = corvel::test::testCertDir();
    // Lives outside the loop, so the sessions file written in the first run is still there for the
    // second.
    QTemporaryDir dir;
    const QString url = QStringLiteral("https://127.0.0.1:%1").arg(port);
    QString token;

    // The first start signs in and keeps the token; the second never signs in and must recognise
    // that token from the sessions file.
    for (int start = 0; start < 2; ++start) {
      QProcess process;
      process.start(program, {QStringLiteral("--port"), QString::number(port), QStringLiteral("--cert"),
                              certs + QStringLiteral("/server.pem"), QStringLiteral("--key"),
                              certs + QStringLiteral("/server.key"), QStringLiteral("--seed"),
                              corvel::devservice::ServiceState::demoSeedPath(), QStringLiteral("--sessions"),
                              dir.filePath(QStringLiteral("sessions.json"))});
      QByteArray output;
      // Output can arrive in pieces, so it is gathered and searched as a whole.
      connect(&process, &QProcess::readyReadStandardOutput, &process,
              [&] { output += process.readAllStandardOutput(); });
      // No request is sent before this word appears, as the port may not be open yet.
      QTRY_VERIFY_WITH_TIMEOUT(output.contains("listening"), 10000);
      QVERIFY2(output.contains(url.toLatin1()), output.constData());

      const Exchange exchange = send(*network_, QNetworkRequest(QUrl(url + QStringLiteral("/system/status"))), "GET");
      QCOMPARE(exchange.status, 200);
      if (start == 0) {
        QNetworkRequest login(QUrl(url + QStringLiteral("/auth/login")));
        login.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        const Exchange signedIn =
            send(*network_, login, "POST", R"({"email":"demo@corvel.vn","password":"corvel123"})");
        QCOMPARE(signedIn.status, 200);
        token = QString::fromStdString(parse(signedIn.body)["access_token"].get<std::string>());
      }
      QNetworkRequest me(QUrl(url + QStringLiteral("/auth/me")));
      me.setRawHeader("Authorization", "Bearer " + token.toLatin1());
      // Run on both starts: in the first it shows that the token works, in the second that it
      // survived the restart.
      QCOMPARE(send(*network_, me, "GET").status, 200);
      // Asks the program to stop instead of killing it, so it has to end by itself within ten
      // seconds.
      process.terminate();
      QVERIFY(process.waitForFinished(10000));
      // Drops connections kept open to the stopped program, so the next start's requests do not
      // try to reuse them.
      network_->clearConnectionCache();
    }
  }
};
CORVEL_TEST(DevServiceTest);

#include "tst_dev_service.moc"
