#include "app/ui/images/network_image.h"
#include "app/ui/images/network_image_loader.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QAuthenticator>
#include <QBuffer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <optional>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::runTask;
using corvel::test::StandIn;
using namespace std::chrono_literals;

namespace {

// Encodes a plain picture in memory: the buffer writes straight into bytes, which is complete once
// save() returns.
QByteArray png(QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

Reply pictureReply(QSize size) {
  Reply reply;
  reply.body = png(size, Qt::red);
  reply.withHeader("Content-Type", "image/png");
  return reply;
}

}  // namespace

class NetworkImageTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void refusesAddressesOtherThanHttps_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("plain http") << "http://%1/media/a.png";
    QTest::newRow("ftp") << "ftp://%1/a.png";
    QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
    QTest::newRow("javascript") << "javascript:alert(1)";
    QTest::newRow("relative") << "/media/a.png";
    QTest::newRow("no scheme") << "//%1/media/a.png";
    QTest::newRow("no host") << "https:///media/a.png";
    QTest::newRow("user and password") << "https://staff:secret@%1/media/a.png";
    QTest::newRow("user only") << "https://staff@%1/media/a.png";
    QTest::newRow("empty") << "";
  }
  void refusesAddressesOtherThanHttps() {
    QFETCH(QString, address);
    StandIn standIn;
    standIn->route("GET", "/media/a.png", [](const Request&) { return pictureReply({4, 4}); });
    const QString host = standIn.apiBaseUrl().mid(QStringLiteral("https://").size());
    // QString::arg() warns when there is no placeholder to fill, so addresses without %1 are used
    // as they stand.
    const QUrl url(address.contains(QLatin1String("%1")) ? address.arg(host) : address);
    QNetworkAccessManager network;
    NetworkImageLoader loader(&network);
    QVERIFY(!NetworkImageLoader::isAllowed(url));
    QVERIFY_THROWS_EXCEPTION(ImageLoadError, runTask(loader.load(url)));
    // Gives the event loop a turn before counting, so that a request already on its way has a
    // chance to show up in the record.
    QTest::qWait(0);
    QVERIFY(standIn->requestsTo("GET", "/media/a.png").isEmpty());
  }

  void sendsNoCredentials() {
    StandIn standIn;
    QNetworkAccessManager network;
    // The shared manager has logged in to this host before and remembers the log-in.
    standIn->route("GET", "/private", [](const Request& request) {
      // Answers 200 only to a request that carries a log-in. The 401 challenge otherwise makes the
      // manager ask for one through authenticationRequired.
      if (request.hasHeader("Authorization")) return Reply::empty(200);
      return Reply::empty(401).withHeader("WWW-Authenticate", "Basic realm=\"corvel\"");
    });
    connect(&network, &QNetworkAccessManager::authenticationRequired, this,
            [](QNetworkReply*, QAuthenticator* authenticator) {
              authenticator->setUser(QStringLiteral("staff"));
              authenticator->setPassword(QStringLiteral("secret"));
            });
    {
      std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(standIn.apiUrl("/private"))));
      QSignalSpy finished(reply.get(), &QNetworkReply::finished);
      // The reply may be finished already, and then the signal would not come again and the wait
      // would run out.
      QVERIFY(reply->isFinished() || finished.wait(5000));
      // A 200 proves that the manager logged in, so it now holds credentials for this host that
      // the loader must not pass on.
      QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    }
    standIn->route("GET", "/media/a.png", [](const Request&) { return pictureReply({4, 3}); });

    NetworkImageLoader loader(&network);
    const QImage image = runTask(loader.load(standIn.apiUrl("/media/a.png")));
    QCOMPARE(image.size(), QSize(4, 3));
    const QList<Request> requests = standIn->requestsTo("GET", "/media/a.png");
    QCOMPARE(requests.size(), 1);
    // The loader shares the manager that has just logged in, yet its request must carry neither
    // the log-in nor cookies.
    QVERIFY(!requests[0].hasHeader("Authorization"));
    QVERIFY(!requests[0].hasHeader("Cookie"));
  }

  void keepsLoadedImages() {
    StandIn standIn;
    standIn->route("GET", "/media/a.png", [](const Request&) { return pictureReply({5, 5}); });
    QNetworkAccessManager network;
    NetworkImageLoader loader(&network);
    const QUrl url = standIn.apiUrl("/media/a.png");
    QVERIFY(!loader.cached(url));
    runTask(loader.load(url));
    QVERIFY(loader.cached(url));
    // The second load is served from what the first one kept, so the server's count stays at one.
    QCOMPARE(runTask(loader.load(url)).size(), QSize(5, 5));
    QCOMPARE(standIn->requestsTo("GET", "/media/a.png").size(), 1);

    // A view of a cached picture shows it at once.
    NetworkImage view(&loader, new QLabel(QStringLiteral("AN")));
    // The spaces around the address are trimmed before it is looked up. hasImage() is checked with
    // no event loop turn in between, so the picture has to be set within setUrl().
    view.setUrl(QStringLiteral("  ") + url.toString() + QStringLiteral(" "));
    QVERIFY(view.hasImage());
    // The view was not shown, so isVisible() would be false in either case; isHidden() tells
    // whether the fallback itself was hidden.
    QVERIFY(view.fallback()->isHidden());
    QCOMPARE(standIn->requestsTo("GET", "/media/a.png").size(), 1);
  }

  void failuresAreNotKept() {
    StandIn standIn;
    int calls = 0;
    standIn->route("GET", "/media/a.png", [&calls](const Request&) {
      // The first request gets a 404 and later ones a 2 × 2 picture, so the second load succeeds
      // only if the failure was not remembered.
      return ++calls == 1 ? Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no")) : pictureReply({2, 2});
    });
    QNetworkAccessManager network;
    NetworkImageLoader loader(&network);
    const QUrl url = standIn.apiUrl("/media/a.png");
    QVERIFY_THROWS_EXCEPTION(ImageLoadError, runTask(loader.load(url)));
    QVERIFY(!loader.cached(url));
    QCOMPARE(runTask(loader.load(url)).size(), QSize(2, 2));
  }

  void refusesWhatIsNotAnImage() {
    StandIn standIn;
    // The server does answer here, but with JSON, so the load has to fail because the body can't
    // be decoded as a picture.
    standIn->route("GET", "/media/a.png", [](const Request&) { return Reply::json({{"not", "an image"}}); });
    QNetworkAccessManager network;
    NetworkImageLoader loader(&network);
    QVERIFY_THROWS_EXCEPTION(ImageLoadError, runTask(loader.load(standIn.apiUrl("/media/a.png"))));
  }

  void trustsOnlyTheConfiguredCa() {
    // The route would deliver a good picture, so the certificate is the one reason for this load
    // to fail.
    StandIn standIn(StandIn::Certificate::untrusted);
    standIn->route("GET", "/media/a.png", [](const Request&) { return pictureReply({2, 2}); });
    QNetworkAccessManager network;
    NetworkImageLoader loader(&network);
    QVERIFY_THROWS_EXCEPTION(ImageLoadError, runTask(loader.load(standIn.apiUrl("/media/a.png"))));
  }

  void showsTheFallbackUntilLoadedAndOnFailure() {
    StandIn standIn;
    std::optional<Responder> slow;
    // Keeps the responder instead of answering, which lets the test decide when the slow picture
    // arrives.
    standIn->routeAsync("GET", "/media/slow.png", [&slow](const Request&, Responder responder) { slow = responder; });
    standIn->route("GET", "/media/fast.png", [](const Request&) { return pictureReply({7, 7}); });
    standIn->route("GET", "/media/missing.png",
                   [](const Request&) { return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no")); });
    QNetworkAccessManager network;
    NetworkImageLoader loader(&network);
    NetworkImage view(&loader, new QLabel(QStringLiteral("AN")));
    view.resize(40, 40);
    view.show();
    QVERIFY(view.fallback()->isVisible());

    QSignalSpy failed(&view, &NetworkImage::loadFailed);
    view.setUrl(standIn.apiUrl("/media/missing.png").toString());
    QVERIFY(failed.wait(5000));
    QVERIFY(!view.hasImage());
    QVERIFY(view.fallback()->isVisible());

    // A later address wins over an earlier one that answers late.
    QSignalSpy shown(&view, &NetworkImage::imageShown);
    view.setUrl(standIn.apiUrl("/media/slow.png").toString());
    // Waits until the slow request has reached the server; changing the address sooner might leave
    // no late answer to test.
    QTRY_VERIFY(slow.has_value());
    QVERIFY(view.fallback()->isVisible());
    view.setUrl(standIn.apiUrl("/media/fast.png").toString());
    QVERIFY(shown.wait(5000));
    QCOMPARE(view.image().size(), QSize(7, 7));
    QVERIFY(view.fallback()->isHidden());
    slow->send(pictureReply({9, 9}));
    // The late picture still goes into the cache. Seeing it there shows that the answer was
    // handled, so the checks below prove that the view ignored it: still 7 × 7, and one imageShown
    // in all.
    QTRY_VERIFY(loader.cached(standIn.apiUrl("/media/slow.png")));
    QCOMPARE(view.image().size(), QSize(7, 7));
    QCOMPARE(shown.count(), 1);

    // An address of nothing but spaces counts as none: the picture goes and the fallback returns.
    view.setUrl(QStringLiteral("   "));
    QVERIFY(!view.hasImage());
    QVERIFY(view.fallback()->isVisible());
  }
};
CORVEL_TEST(NetworkImageTest);

#include "tst_network_image.moc"
