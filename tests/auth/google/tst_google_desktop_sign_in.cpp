/*
 * Tests the desktop Google sign-in, first in pieces and then as a whole. The first class covers
 * what needs no flow: the random verifier and state, the authorization URL, the failure texts, the
 * loopback listener and its request-line parser. The second drives full flows through
 * GoogleFlowFixture: wait for the page, take state and port from it, answer on that port as the
 * redirected browser would, then read the outcome. The answer wait runs on a virtual clock moved
 * by hand, while sockets and the token exchange need the real event loop, hence the QTRY checks.
 */
#include "app/auth/google/google_desktop_errors.h"
#include "app/auth/google/google_desktop_sign_in.h"
#include "app/auth/google/google_pkce.h"
#include "app/auth/google/loopback_listener.h"
#include "devservice/reply.h"
#include "devservice/routes_auth_google.h"
#include "platform/async/uncaught_error.h"
#include "tests/auth/google/google_test_support.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>
#include <QTest>
#include <chrono>

using namespace corvel;
using namespace std::chrono_literals;
using corvel::devservice::Reply;
using corvel::test::browse;
using corvel::test::GoogleFlowFixture;
using corvel::test::portInUse;

namespace {

const QByteArray seedCode = QByteArray("code=") + devservice::googleSeedCode;
const QString seedIdToken = QString::fromLatin1(devservice::googleSeedIdToken);
// The escaped bytes are the UTF-8 form of the em dash, because page bodies are compared as raw
// bytes.
const QByteArray donePage = "Done \xE2\x80\x94 you can return to Corvel.";

}  // namespace

class GoogleDesktopValuesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void theVerifierAndTheStateUseTheirAlphabets() {
    const QRegularExpression verifierShape(QStringLiteral("^[A-Za-z0-9._~-]{64}$"));
    const QRegularExpression stateShape(QStringLiteral("^[A-Za-z0-9_-]{32}$"));
    QSet<QString> verifiers;
    for (int i = 0; i < 200; ++i) {
      const QString verifier = randomPkceVerifier();
      QVERIFY2(verifierShape.match(verifier).hasMatch(), qPrintable(verifier));
      verifiers.insert(verifier);
      const QString state = randomOAuthState();
      QVERIFY2(stateShape.match(state).hasMatch(), qPrintable(state));
      // 32 base64url characters carry 6 bits each, 192 bits in all, so the state must decode to 24
      // bytes with no padding.
      QCOMPARE(QByteArray::fromBase64(state.toLatin1(), QByteArray::Base64UrlEncoding).size(), oauthStateBytes);
    }
    // A set drops duplicates, so a size of 200 means that no verifier was drawn twice.
    QCOMPARE(verifiers.size(), 200);
  }

  void everyCharacterOfTheAlphabetCanBeDrawn() {
    // The fixed seed makes the draws repeatable. 100 verifiers of 64 characters give 6400 draws,
    // about 97 for each character, so one that is missing points to an alphabet or index range cut
    // short.
    QRandomGenerator random(7);
    QSet<QChar> seen;
    for (int i = 0; i < 100; ++i) {
      for (QChar c : randomPkceVerifier(random)) seen.insert(c);
    }
    // 26 capitals, 26 small letters, 10 digits and the four signs . _ ~ - make 66.
    QCOMPARE(seen.size(), 66);
  }

  void theChallengeIsTheRfc7636Vector() {
    QCOMPARE(pkceChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
             QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    // A SHA-256 digest has 32 bytes, which base64url writes in 43 characters once the padding sign
    // is left out.
    QCOMPARE(pkceChallenge(randomPkceVerifier()).size(), 43);
  }

  void theAuthorizationUrlCarriesTheQueryInItsOrder() {
    const QUrl url = buildGoogleAuthUrl(QStringLiteral("chal-1"), QStringLiteral("id.apps"),
                                        QStringLiteral("http://127.0.0.1:5123/"), QStringLiteral("st_1-x"),
                                        QStringLiteral("https://accounts.google.com/"));
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth?client_id=id.apps"
                            "&redirect_uri=http%3A%2F%2F127.0.0.1%3A5123%2F&response_type=code"
                            "&scope=openid+email+profile&code_challenge=chal-1&code_challenge_method=S256"
                            "&state=st_1-x&prompt=select_account"));
  }

  // The flow tests below recognise a failure by this text alone, so a changed what() breaks them
  // as well.
  void theFailuresNameThemselves_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("time-out") << QString::fromUtf8(GoogleDesktopHuy(LyDoHuyGoogleDesktop::hetHan).what())
                              << "GoogleDesktopHuy(hetHan)";
    QTest::newRow("cancel") << QString::fromUtf8(GoogleDesktopHuy(LyDoHuyGoogleDesktop::nguoiDungHuy).what())
                            << "GoogleDesktopHuy(nguoiDungHuy)";
    QTest::newRow("google") << QString::fromUtf8(GoogleDesktopLoi(QStringLiteral("invalid_scope")).what())
                            << "GoogleDesktopLoi(invalid_scope)";
  }
  void theFailuresNameThemselves() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
  }

  void theListenerIsBoundToTheLoopbackAddress() {
    LoopbackListener listener;
    listener.listen();
    QCOMPARE(listener.address(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(listener.port() != 0);
    // Kept for the second probe. Together the two probes show that the listener held the port and
    // that close gave it back.
    const quint16 port = listener.port();
    QVERIFY(portInUse(port));
    listener.close();
    QVERIFY(!portInUse(port));
  }

  void theRequestLineIsRead_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("code");
    // The path ends before the question mark, and the code is decoded: 4%2F0Ab is read as 4/0Ab.
    QTest::newRow("answer") << QByteArray("GET /?code=4%2F0Ab&state=s HTTP/1.1\r\nHost: x\r\n\r\n") << true
                            << QByteArray("GET") << "/"
                            << "4/0Ab";
    QTest::newRow("favicon") << QByteArray("GET /favicon.ico HTTP/1.1\r\n\r\n") << true << QByteArray("GET")
                             << "/favicon.ico"
                             << "";
    QTest::newRow("not http") << QByteArray("hello\r\n\r\n") << false << QByteArray() << ""
                              << "";
  }
  void theRequestLineIsRead() {
    QFETCH(QByteArray, head);
    QFETCH(bool, valid);
    const std::optional<LoopbackRequest> request = parseLoopbackRequestLine(head);
    QCOMPARE(request.has_value(), valid);
    // A line that does not parse leaves nothing to compare; the remaining columns of that row are
    // only fillers.
    if (!request) return;
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, code);
    QCOMPARE(request->method, method);
    QCOMPARE(request->path, path);
    QCOMPARE(request->query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), code);
  }
};

class GoogleDesktopFlowTest : public QObject {
  Q_OBJECT
  std::unique_ptr<GoogleFlowFixture> f;

 private Q_SLOTS:
  // Qt Test calls this once, ahead of the first init, so the test CA is trusted before any fixture
  // is built.
  void initTestCase() { corvel::test::trustTestCa(); }
  // A new fixture for each row, so opened pages, recorded requests and the virtual clock never
  // carry over.
  void init() { f = std::make_unique<GoogleFlowFixture>(); }
  void cleanup() { f.reset(); }

  void thePageOpenedCarriesTheFlowsValues() {
    f->start(QStringLiteral("client-7"));
    QVERIFY(f->waitForBrowser());
    const QUrl page = f->session.platform.linkOpener().opened.last();
    QCOMPARE(page.host(), QStringLiteral("accounts.google.com"));
    QCOMPARE(page.path(), QStringLiteral("/o/oauth2/v2/auth"));
    const QUrlQuery query(page);
    QCOMPARE(query.queryItemValue(QStringLiteral("client_id")), QStringLiteral("client-7"));
    QCOMPARE(QUrl(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)).toString(),
             QStringLiteral("http://127.0.0.1:%1/").arg(f->port()));
    QCOMPARE(f->state().size(), 32);
    QVERIFY(portInUse(f->port()));

    // The browser gets its page before the token exchange is through, so the outcome has to be
    // waited for separately.
    QCOMPARE(browse(f->port(), f->answer(seedCode)).status, 200);
    QTRY_VERIFY(f->outcome->done);
    QCOMPARE(f->outcome->idToken, seedIdToken);
    // The exchange sent the code with the verifier whose challenge the page carried.
    const QList<devservice::Request> exchanges = f->standIn->requestsTo("POST", "/auth/google/desktop/token");
    QCOMPARE(exchanges.size(), 1);
    QCOMPARE(exchanges[0].jsonText("code"), QString::fromLatin1(devservice::googleSeedCode));
    // An authorization code is tied to the redirect address it was issued for, so the exchange
    // repeats that address exactly, port and closing slash included.
    QCOMPARE(exchanges[0].jsonText("redirect_uri"), QStringLiteral("http://127.0.0.1:%1/").arg(f->port()));
    QCOMPARE(pkceChallenge(*exchanges[0].jsonText("code_verifier")),
             query.queryItemValue(QStringLiteral("code_challenge")));
    // port() reads the opened page, not the listener, so it still gives the number after the
    // listener has closed.
    QVERIFY(!portInUse(f->port()));
  }

  // Apart from the favicon, the rows carry the valid code, so the wrong path, method or state
  // alone must be enough to turn them away.
  void wrongRequestsGet404AndTheFlowWaits_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");  // "STATE" stands for the flow's state
    QTest::newRow("other path") << QByteArray("GET") << QByteArray("/callback?state=STATE&") + seedCode;
    QTest::newRow("favicon") << QByteArray("GET") << QByteArray("/favicon.ico");
    QTest::newRow("post") << QByteArray("POST") << QByteArray("/?state=STATE&") + seedCode;
    QTest::newRow("other state") << QByteArray("GET") << QByteArray("/?state=nope&") + seedCode;
    QTest::newRow("no state") << QByteArray("GET") << QByteArray("/?") + seedCode;
  }
  void wrongRequestsGet404AndTheFlowWaits() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    f->start();
    QVERIFY(f->waitForBrowser());
    // The state is random for each flow and known only once the page is open, so the rows carry a
    // placeholder. Rows without it pass through unchanged.
    target.replace("STATE", QUrl::toPercentEncoding(f->state()));
    const test::BrowserReply wrong = browse(f->port(), target, method);
    QCOMPARE(wrong.status, 404);
    QVERIFY(wrong.body.isEmpty());
    // Gives the flow a turn to react to the wrong request. Without it the next check could pass
    // merely because nothing had run yet.
    QCoreApplication::processEvents();
    QVERIFY(!f->outcome->done);

    // The same listener must still take the right answer: a stray request neither ends the flow
    // nor uses up its state.
    const test::BrowserReply right = browse(f->port(), f->answer(seedCode));
    QCOMPARE(right.status, 200);
    QVERIFY(right.body.contains(donePage));
    QTRY_VERIFY(f->outcome->done);
    QCOMPARE(f->outcome->idToken, seedIdToken);
  }

  void googlesAnswerDecides_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("failure");  // empty: the seed's id token
    QTest::newRow("code") << seedCode << QString();
    // access_denied is the one error here that counts as a cancellation, GoogleDesktopHuy; another
    // error is passed on by name in GoogleDesktopLoi.
    QTest::newRow("refused") << QByteArray("error=access_denied") << "GoogleDesktopHuy(tuChoi)";
    // The error wins over a code in the same answer: no exchange is tried with x.
    QTest::newRow("other error") << QByteArray("error=invalid_request&code=x") << "GoogleDesktopLoi(invalid_request)";
    // A code that is present but empty is treated like one that is absent.
    QTest::newRow("empty code") << QByteArray("code=") << "GoogleDesktopLoi(missing_code)";
    QTest::newRow("neither") << QByteArray("scope=email") << "GoogleDesktopLoi(missing_code)";
  }
  void googlesAnswerDecides() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, failure);
    f->start();
    QVERIFY(f->waitForBrowser());
    const test::BrowserReply page = browse(f->port(), f->answer(answer));
    // The same page whatever the answer held.
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.startsWith("<!DOCTYPE html>"));
    QVERIFY(page.body.contains("<title>Corvel</title>"));
    QVERIFY(page.body.contains("<h2>Xong \xE2\x80\x94 quay l\xE1\xBA\xA1i Corvel</h2>"));
    QVERIFY(page.body.contains(donePage));
    QTRY_VERIFY(f->outcome->done);
    QCOMPARE(f->outcome->failure, failure);
    // A flow ends with a token or with a failure, never both, so the token has to be empty in the
    // failing rows.
    QCOMPARE(f->outcome->idToken, failure.isEmpty() ? seedIdToken : QString());
    QVERIFY(!portInUse(f->port()));
  }

  void theExchangesFailuresEndTheFlow_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("failure");  // a part of what() of the failure
    QTest::newRow("no id token") << 200 << "GoogleDesktopLoi(missing_id_token)";
    QTest::newRow("refused code") << 400 << "400";
  }
  void theExchangesFailuresEndTheFlow() {
    QFETCH(int, status);
    QFETCH(QString, failure);
    // Queued before the flow starts, so the exchange meets this reply. Both rows send the same
    // empty id_token: with 200 the flow gets as far as missing the token, with 400 the status
    // itself is the failure.
    f->standIn->queueReplies("POST", QStringLiteral("/auth/google/desktop/token"),
                             {Reply::json({{"id_token", ""}}, status)});
    f->start();
    QVERIFY(f->waitForBrowser());
    QCOMPARE(browse(f->port(), f->answer(seedCode)).status, 200);
    QTRY_VERIFY(f->outcome->done);
    QVERIFY2(f->outcome->failure.contains(failure), qPrintable(f->outcome->failure));
    QVERIFY(!portInUse(f->port()));
  }

  void theFirstOfTwoAnswersDecides() {
    // The exchange is held, so the listener is still open for the second answer.
    std::optional<devservice::Responder> held;
    // Keeps the responder and sends nothing, which leaves the exchange open until the test replies
    // through held.
    f->standIn->routeAsync("POST", QStringLiteral("/auth/google/desktop/token"),
                           [&held](const devservice::Request&, devservice::Responder responder) { held = responder; });
    f->start();
    QVERIFY(f->waitForBrowser());
    QCOMPARE(browse(f->port(), f->answer(seedCode)).status, 200);
    // Once the exchange has arrived, the first answer has surely been taken, so the next request
    // really is the second.
    QTRY_VERIFY(held.has_value());
    // A refusal with the right state still gets the usual page, but it must not end the flow or
    // cancel the running exchange.
    const test::BrowserReply second = browse(f->port(), f->answer("error=access_denied"));
    QCOMPARE(second.status, 200);
    QVERIFY(second.body.contains(donePage));
    QVERIFY(!f->outcome->done);
    // A token unlike the seed's shows that the outcome came from this held reply.
    held->send(Reply::json({{"id_token", "held-token"}}));
    QTRY_VERIFY(f->outcome->done);
    QCOMPARE(f->outcome->idToken, QStringLiteral("held-token"));
    QCOMPARE(f->standIn->requestsTo("POST", "/auth/google/desktop/token").size(), 1);
  }

  void theWaitEndsOnceByTimeOrByCancel_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("failure");
    QTest::newRow("180 s") << false << "GoogleDesktopHuy(hetHan)";
    QTest::newRow("cancel") << true << "GoogleDesktopHuy(nguoiDungHuy)";
  }
  void theWaitEndsOnceByTimeOrByCancel() {
    QFETCH(bool, cancelled);
    QFETCH(QString, failure);
    int uncaught = 0;
    // Counts errors that nobody caught. The earlier handler is kept and put back at the end,
    // because the setting outlives this test.
    const platform::UncaughtErrorHandler previous =
        platform::setUncaughtErrorHandler([&uncaught](const QString&, std::exception_ptr) { ++uncaught; });
    f->start();
    QVERIFY(f->waitForBrowser());
    const quint16 port = f->port();
    // Stops one millisecond short of the limit, where the flow must still be waiting. The 1ms step
    // below then lands exactly on it; the other row cancels at this same moment.
    f->session.scheduler.advance(googleDesktopAnswerWait - 1ms);
    QCoreApplication::processEvents();
    QVERIFY(!f->outcome->done);
    QVERIFY(portInUse(port));

    if (cancelled) {
      f->cancel->fire();
    } else {
      f->session.scheduler.advance(1ms);
    }
    QTRY_VERIFY(f->outcome->done);
    QCOMPARE(f->outcome->failure, failure);
    QVERIFY(!portInUse(port));
    // A cancel has to drop the waiting timer as well, or it would still fire when the clock moves
    // on.
    QCOMPARE(f->session.scheduler.pendingTimers(), 0);

    // Nothing that comes later changes the outcome or is reported.
    f->cancel->fire();
    f->session.scheduler.advance(googleDesktopAnswerWait);
    // Status 0, since nothing listens on the port any more; a late answer must not start an
    // exchange either.
    QCOMPARE(browse(port, f->answer(seedCode)).status, 0);
    // Lets late errors reach the handler before they are counted.
    QCoreApplication::processEvents();
    QCOMPARE(f->outcome->failure, failure);
    QVERIFY(f->standIn->requestsTo("POST", "/auth/google/desktop/token").isEmpty());
    QCOMPARE(uncaught, 0);
    platform::setUncaughtErrorHandler(previous);
  }

  void aBrowserThatDoesNotOpenEndsTheFlow() {
    // Set before start, because the flow asks the opener by itself. The page has to carry the
    // listener's port, so the listener is already open when the browser fails and must be closed
    // on this path too.
    f->session.platform.linkOpener().opens = false;
    f->start();
    QTRY_VERIFY(f->outcome->done);
    QCOMPARE(f->outcome->failure, QStringLiteral("GoogleDesktopLoi(browser)"));
    QVERIFY(!portInUse(f->port()));
    QCOMPARE(f->session.scheduler.pendingTimers(), 0);
  }

  void anOverlongHeadIsDroppedAndTheFlowWaits() {
    f->start();
    QVERIFY(f->waitForBrowser());
    // No blank line ever ends this head, so only its length can. With the 12 characters in front
    // it is 22 bytes over maxHeadBytes.
    const QByteArray flood = "GET /?state=" + QByteArray(LoopbackListener::maxHeadBytes + 10, 'a');
    const test::BrowserReply dropped = test::sendToLoopback(f->port(), flood);
    QCOMPARE(dropped.status, 0);
    QVERIFY(!f->outcome->done);
    // Dropping that connection must leave the listener open for the real answer.
    QCOMPARE(browse(f->port(), f->answer(seedCode)).status, 200);
    QTRY_VERIFY(f->outcome->done);
    QCOMPARE(f->outcome->idToken, seedIdToken);
  }

  void aHeadInPiecesIsAnswered() {
    f->start();
    QVERIFY(f->waitForBrowser());
    // A plain socket, because browse sends the whole head in one write.
    QTcpSocket socket;
    QByteArray received;
    connect(&socket, &QTcpSocket::readyRead, this, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), f->port());
    QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
    // State and code are complete in this first piece, yet the request line is not. Answering now
    // would mean acting on a head that may still grow.
    socket.write("GET " + f->answer(seedCode));
    QCoreApplication::processEvents();
    QVERIFY(received.isEmpty());
    // The blank line completes the head, and the listener must join both pieces to read it.
    socket.write(" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QTRY_VERIFY(received.startsWith("HTTP/1.1 200"));
    QTRY_VERIFY(f->outcome->done);
    QCOMPARE(f->outcome->idToken, seedIdToken);
  }
};

CORVEL_TEST(GoogleDesktopValuesTest);
CORVEL_TEST(GoogleDesktopFlowTest);
#include "tst_google_desktop_sign_in.moc"
