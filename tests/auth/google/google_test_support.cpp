/*
 * Runs the desktop Google sign-in for a test and plays the browser that answers it. start spawns
 * the flow, recordFlow turns its end into a FlowOutcome, and waitForBrowser runs the event loop
 * until the fake link opener holds a page. state, port and answer take their values from that
 * page, so call them after the wait. browse and sendToLoopback then talk to the flow's listener
 * over a real socket.
 */
#include "tests/auth/google/google_test_support.h"

#include "app/auth/auth_api.h"
#include "app/core/config/app_settings.h"
#include "platform/async/spawn.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace corvel::test {
namespace {

// Shares ownership of the outcome, so a flow that ends after its fixture is gone still has
// somewhere to write. done is set last: whoever sees it true finds the other fields final.
QCoro::Task<> recordFlow(QCoro::Task<QString> flow, std::shared_ptr<FlowOutcome> outcome) {
  try {
    outcome->idToken = co_await std::move(flow);
  } catch (const std::exception& error) {
    outcome->failure = QString::fromUtf8(error.what());
  }
  outcome->done = true;
}

}  // namespace

BrowserReply sendToLoopback(quint16 port, const QByteArray& head) {
  QTcpSocket socket;
  QByteArray received;
  bool failed = false;
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
  QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { failed = true; });
  socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
  // Waiting for either event lets a refused connection return status 0 at once, not after five
  // seconds.
  if (!QTest::qWaitFor([&] { return failed || socket.state() == QAbstractSocket::ConnectedState; }, 5000) ||
      socket.state() != QAbstractSocket::ConnectedState) {
    return {};
  }
  socket.write(head);
  // A listener that never closes gives no reply.
  if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000)) return {};
  received += socket.readAll();
  BrowserReply reply;
  const qsizetype headEnd = received.indexOf("\r\n\r\n");
  if (headEnd < 0) return reply;
  // "HTTP/1.1 404 Not Found" splits at the spaces, and its second part gives 404.
  const QList<QByteArray> statusLine = received.left(received.indexOf("\r\n")).split(' ');
  reply.status = statusLine.size() > 1 ? statusLine[1].toInt() : 0;
  reply.body = received.mid(headEnd + 4);
  return reply;
}

BrowserReply browse(quint16 port, const QByteArray& target, const QByteArray& method) {
  return sendToLoopback(port, method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/html\r\n\r\n");
}

// Tries to bind the port: that fails while another socket listens there, and the probe lets go on
// return.
bool portInUse(quint16 port) {
  QTcpServer probe;
  return !probe.listen(QHostAddress(QHostAddress::LocalHost), port);
}

GoogleFlowFixture::GoogleFlowFixture(bool useStandIn) {
  if (useStandIn) session.useService(standIn.apiBaseUrl());
  session.makeContainer();
}

void GoogleFlowFixture::start(const QString& clientId) {
  GoogleDesktopEnvironment environment{.linkOpener = &session.platform.linkOpener(),
                                       .scheduler = &session.scheduler,
                                       .authEndpoint = builtInSettings().googleAuthEndpoint};
  platform::spawn(
      recordFlow(runGoogleDesktopSignIn(clientId, session.container->read(authApiProvider), cancel, environment),
                 outcome),
      QStringLiteral("[test] "));
}

bool GoogleFlowFixture::waitForBrowser() {
  // A flow that ends without opening a page stops the wait early; the second check then makes the
  // result false.
  return QTest::qWaitFor([this] { return !session.platform.linkOpener().opened.isEmpty() || outcome->done; }, 5000) &&
         !session.platform.linkOpener().opened.isEmpty();
}

QUrlQuery GoogleFlowFixture::pageQuery() {
  const QList<QUrl>& opened = session.platform.linkOpener().opened;
  return opened.isEmpty() ? QUrlQuery() : QUrlQuery(opened.last());
}

quint16 GoogleFlowFixture::port() {
  return static_cast<quint16>(
      QUrl(pageQuery().queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)).port());
}

QByteArray GoogleFlowFixture::answer(const QByteArray& rest) {
  return "/?state=" + QUrl::toPercentEncoding(state()) + '&' + rest;
}

}  // namespace corvel::test
