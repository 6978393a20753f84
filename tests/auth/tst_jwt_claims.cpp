#include "app/auth/jwt_claims.h"
#include "tests/auth/jwt_for_tests.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::test::base64Url;
using corvel::test::jwtWithPayload;

class JwtClaimsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void decodesOnlyAWellFormedObjectPayload_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("decodes");
    const QString header = base64Url(R"({"alg":"none"})");
    const QByteArray questionMarks = R"({"s":"??>>"})";  // '-' in URL-safe Base64, '+' in the standard one
    const QByteArray notUtf8 = QByteArrayLiteral("{\"sub\":\"\xfb\xff\xbf\"}");

    QTest::newRow("object") << jwtWithPayload(R"({"sub":"a1","exp":1})") << true;
    QTest::newRow("object, Vietnamese text") << jwtWithPayload(R"({"ten":"Nguyễn Thị Ánh"})") << true;
    QTest::newRow("URL-safe alphabet") << jwtWithPayload(questionMarks) << true;
    QTest::newRow("padded payload")
        << header + "." + QString::fromLatin1(QByteArray(R"({"a":1})").toBase64(QByteArray::Base64UrlEncoding)) + ".s"
        << true;
    QTest::newRow("empty signature part") << header + "." + base64Url(R"({"a":1})") + "." << true;
    QTest::newRow("two parts") << header + "." + base64Url(R"({"a":1})") << false;
    QTest::newRow("four parts") << jwtWithPayload(R"({"a":1})") + ".x" << false;
    QTest::newRow("empty token") << QString() << false;
    QTest::newRow("standard Base64 alphabet")
        << header + "." + QString::fromLatin1(questionMarks.toBase64()) + ".s" << false;
    QTest::newRow("not Base64 at all") << header + ".%%%%.s" << false;
    QTest::newRow("one character past a group") << header + "." + base64Url(R"({"a":1})") + "AAA.s" << false;
    QTest::newRow("trailing NUL byte") << header + "." + base64Url(R"({"a":1})") + "A.s" << false;
    QTest::newRow("non-ASCII in payload") << header + ".eyJh\u00e9IjoxfQ.s" << false;
    QTest::newRow("not JSON") << jwtWithPayload("hello") << false;
    QTest::newRow("JSON array") << jwtWithPayload("[1,2]") << false;
    QTest::newRow("JSON string") << jwtWithPayload(R"("exp")") << false;
    QTest::newRow("JSON null") << jwtWithPayload("null") << false;
    QTest::newRow("object with trailing text") << jwtWithPayload(R"({"a":1} x)") << false;
    QTest::newRow("invalid UTF-8") << jwtWithPayload(notUtf8) << false;
    QTest::newRow("empty payload") << header + "..s" << false;
  }
  void decodesOnlyAWellFormedObjectPayload() {
    QFETCH(QString, token);
    QFETCH(bool, decodes);
    const std::optional<nlohmann::json> payload = decodeJwtPayload(token);
    QCOMPARE(payload.has_value(), decodes);
    if (payload) QVERIFY(payload->is_object());
  }

  void readsTimeClaimsAsWholeSeconds_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<qint64>("seconds");  // -1: no time
    QTest::newRow("integer") << QByteArray(R"({"exp":1700000000})") << qint64(1700000000);
    QTest::newRow("fraction dropped") << QByteArray(R"({"exp":1700000000.9})") << qint64(1700000000);
    QTest::newRow("negative fraction toward zero") << QByteArray(R"({"exp":-2.5})") << qint64(-2);
    QTest::newRow("zero") << QByteArray(R"({"exp":0})") << qint64(0);
    QTest::newRow("missing") << QByteArray(R"({"iat":5})") << qint64(-1);
    QTest::newRow("text") << QByteArray(R"({"exp":"1700000000"})") << qint64(-1);
    QTest::newRow("boolean") << QByteArray(R"({"exp":true})") << qint64(-1);
    QTest::newRow("null") << QByteArray(R"({"exp":null})") << qint64(-1);
    QTest::newRow("beyond any date") << QByteArray(R"({"exp":1e300})") << qint64(-1);
    QTest::newRow("beyond 64 bits") << QByteArray(R"({"exp":18446744073709551615})") << qint64(-1);
    QTest::newRow("far negative") << QByteArray(R"({"exp":-9223372036854775807})") << qint64(-1);
  }
  void readsTimeClaimsAsWholeSeconds() {
    QFETCH(QByteArray, payload);
    QFETCH(qint64, seconds);
    const std::optional<QDateTime> time = readJwtTime(jwtWithPayload(payload), "exp");
    if (seconds == -1) {
      QVERIFY(!time.has_value());
      return;
    }
    QVERIFY(time.has_value());
    QCOMPARE(time->toSecsSinceEpoch(), seconds);
    QCOMPARE(time->timeSpec(), Qt::LocalTime);
  }

  void flagClaimsAreTrueOnlyForJsonTrue_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("isTrue");
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("text true") << QByteArray(R"("true")") << false;
    QTest::newRow("one") << QByteArray("1") << false;
    QTest::newRow("object") << QByteArray(R"({"v":true})") << false;
  }
  void flagClaimsAreTrueOnlyForJsonTrue() {
    QFETCH(QByteArray, value);
    QFETCH(bool, isTrue);
    const auto payload = decodeJwtPayload(jwtWithPayload("{\"must_change_password\":" + value + "}"));
    QVERIFY(payload.has_value());
    QCOMPARE(readJwtTrue(*payload, "must_change_password"), isTrue);
    QVERIFY(!readJwtTrue(*payload, "terms_required"));
  }
};

CORVEL_TEST(JwtClaimsTest);
#include "tst_jwt_claims.moc"
