#include "app/core/net/path_segment.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QUrl>

using namespace corvel;

// Ids from outside in request paths stay one segment, dot segments too.
class PathSegmentTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void anIdStaysOneSegmentOfItsPath_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("segment");
    QTest::newRow("plain") << "order-1" << "order-1";
    QTest::newRow("slash, query, fragment") << "a/b?c#d" << "a%2Fb%3Fc%23d";
    QTest::newRow("dot") << "." << "%252E";
    QTest::newRow("two dots") << ".." << "%252E%252E";
    QTest::newRow("three dots") << "..." << "...";
    QTest::newRow("dots in an id") << "a..b" << "a..b";
  }
  void anIdStaysOneSegmentOfItsPath() {
    QFETCH(QString, id);
    QFETCH(QString, segment);
    QCOMPARE(pathSegment(id), segment);
    // As the client builds and sends it: the base joined with the path, dot segments resolved.
    const QString path = QStringLiteral("/orders/") + pathSegment(id) + QStringLiteral("/status");
    const QUrl url = QUrl(QStringLiteral("https://127.0.0.1:8443/api")).resolved(QUrl(path));
    QCOMPARE(url.path(QUrl::FullyEncoded), path);
    QCOMPARE(QUrl(QStringLiteral("https://127.0.0.1:8443") + path).adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded),
             path);
  }
};
CORVEL_TEST(PathSegmentTest);

#include "tst_path_segment.moc"
