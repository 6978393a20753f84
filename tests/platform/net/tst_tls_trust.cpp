/*
 * Checks that trustCaFile puts a CA into the default QSslConfiguration just once, and that a path
 * without a usable certificate raises TlsTrustError and leaves the number of CAs there unchanged.
 * The default configuration is shared by the whole process and is handed out as a copy, so the
 * tests fetch it again after a call.
 */
#include "platform/net/tls_trust.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

using corvel::platform::net::TlsTrustError;
using corvel::platform::net::trustCaFile;

class TlsTrustTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void refusesAFileWithoutCertificate_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/ca.pem");
    QTest::newRow("a private key") << corvel::test::testCertDir() + QStringLiteral("/server.key");
    QTest::newRow("empty") << QStringLiteral("empty");
  }

  void refusesAFileWithoutCertificate() {
    QFETCH(QString, path);
    QTemporaryDir dir;
    // The temporary path exists only at run time, so the row carries a marker, swapped here for a
    // real file of zero bytes.
    if (path == QLatin1String("empty")) {
      path = dir.filePath(QStringLiteral("empty.pem"));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const qsizetype before = QSslConfiguration::defaultConfiguration().caCertificates().size();
    try {
      trustCaFile(path);
      QFAIL("no error");
    } catch (const TlsTrustError& error) {
      QVERIFY2(QString::fromUtf8(error.what()).contains(path), error.what());
    }
    QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates().size(), before);
  }

  void addsTheCaOnce() {
    const QString ca = corvel::test::testCertDir() + QStringLiteral("/ca.pem");
    trustCaFile(ca);
    const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
    const QSslCertificate certificate = QSslCertificate::fromPath(ca).first();
    QCOMPARE(trusted.count(certificate), 1);
    // A second call for the same file must leave one entry, not two.
    trustCaFile(ca);
    QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates().count(certificate), 1);
  }
};
CORVEL_TEST(TlsTrustTest);

#include "tst_tls_trust.moc"
