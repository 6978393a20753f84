/*
 * Checks the text and address handling around the store's socket without opening a connection. One
 * group of tests turns raw frames into events, one builds the address from a store id, and one
 * reads an HTTP status out of the error text of a failed handshake. Except for the wire order
 * test, each test takes its rows from the method of the same name ending in _data, which Qt Test
 * runs first. The address test has to set the base URLs before it asks for an address.
 */
#include "app/core/config/app_settings.h"
#include "app/core/config/base_urls.h"
#include "app/core/enums/enum_text.h"
#include "app/services/open_web_socket.h"
#include "app/services/store_event_socket.h"
#include "app/services/store_events.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

// The store's frames as events, the store socket's address and what a refused handshake tells.
class WsEventTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void parseWsEvent_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("type");  // of the event; empty: the empty event

    QTest::newRow("new order") << R"({"type":"NEW_ORDER","order_id":"o-1","status":"pending"})"
                               << "newOrder";
    QTest::newRow("staff call") << R"({"type":"STAFF_CALL","table_name":"B2"})"
                                << "staffCall";
    QTest::newRow("last wire name") << R"({"type":"STAFF_CALL_HANDLED"})"
                                    << "staffCallHandled";
    QTest::newRow("other type") << R"({"type":"ORDER_CREATED"})"
                                << "unknown";
    QTest::newRow("type not a text") << R"({"type":7})"
                                     << "unknown";
    QTest::newRow("no type") << R"({"order_id":"o-1"})"
                             << "unknown";
    QTest::newRow("lower case") << R"({"type":"new_order"})"
                                << "unknown";
    // Valid JSON, but not an object, so the result is the empty event: unknown type with {} as
    // data. The wrapped NEW_ORDER is not looked for.
    QTest::newRow("array") << R"([{"type":"NEW_ORDER"}])"
                           << "";
    QTest::newRow("not JSON") << "NEW_ORDER"
                              << "";
    QTest::newRow("text JSON") << R"("NEW_ORDER")"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
    // 1e400 is beyond the largest double, about 1.8e308, so the JSON parser rejects the number and
    // the whole frame is lost with it, even though its type is a known one.
    QTest::newRow("number out of range") << R"({"type":"NEW_ORDER","total_amount":1e400})"
                                         << "";
  }

  void parseWsEvent() {
    QFETCH(QString, frame);
    QFETCH(QString, type);
    // The namespace is needed: inside the class the plain name finds this test method, which takes
    // no arguments.
    const WsEvent event = corvel::parseWsEvent(frame);
    if (type.isEmpty() || type == QLatin1String("unknown")) {
      QCOMPARE(event.type, WsEventType::unknown);
      // An empty object, not a JSON null; the two do not compare equal, so readers of the data can
      // look up keys in either case.
      if (type.isEmpty()) QCOMPARE(event.data, nlohmann::json::object());
      return;
    }
    QCOMPARE(valueName(event.type), type);
    // The data is the whole object, its "type" included.
    QCOMPARE(event.data, nlohmann::json::parse(frame.toStdString()));
  }

  void parseWsEventTypeFollowsTheWireOrder() {
    const QStringList wire{"NEW_ORDER",
                           "ORDER_STATUS_UPDATED",
                           "ORDER_ITEM_STATUS_UPDATED",
                           "ORDER_CANCELLED",
                           "PAYMENT_STATUS_UPDATED",
                           "PAYMENT_REFUNDED",
                           "SESSION_CLOSED",
                           "STAFF_CALL",
                           "STAFF_CALL_HANDLED"};
    // The enumerators must keep the order of this list: NEW_ORDER has the value 0 and
    // STAFF_CALL_HANDLED the value 8. Adding or moving one in the middle shifts the rest and fails
    // here.
    for (int i = 0; i < wire.size(); ++i) QCOMPARE(static_cast<int>(parseWsEventType(wire[i])), i);
    // The match is exact, so a trailing space is enough to make the name unknown.
    QCOMPARE(parseWsEventType(QStringLiteral("NEW_ORDER ")), WsEventType::unknown);
    QCOMPARE(parseWsEventType(QString()), WsEventType::unknown);
  }

  void storeSocketUrlKeepsTheIdOneSegment_data() {
    QTest::addColumn<QString>("storeId");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "store-1"
                           << "/ws/store-1";
    // Left unescaped, this id would give the path /ws/a/b and the query token=x. Escaped, the
    // slash is %2F, the question mark %3F and the equals sign %3D, and all of it stays in the
    // path.
    QTest::newRow("slash and query") << "a/b?token=x"
                                     << "/ws/a%2Fb%3Ftoken%3Dx";
    QTest::newRow("space and accent") << "quán 1"
                                      << "/ws/qu%C3%A1n%201";
  }

  void storeSocketUrlKeepsTheIdOneSegment() {
    QFETCH(QString, storeId);
    QFETCH(QString, path);
    configureBaseUrls(AppSettings{QStringLiteral("https://api.corvel.vn"), QStringLiteral("wss://ws.corvel.vn"), {}});
    const QUrl url = storeSocketUrl(storeId);
    QCOMPARE(url.scheme(), QStringLiteral("wss"));
    QCOMPARE(url.host(), QStringLiteral("ws.corvel.vn"));
    // The default form of path() decodes %2F back into a slash, which would hide whether the id
    // stayed one segment.
    QCOMPARE(url.path(QUrl::FullyEncoded), path);
    QVERIFY(!url.hasQuery());
  }

  void handshakeStatus_data() {
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<int>("status");  // 0: none
    QTest::addColumn<bool>("auth");
    QTest::newRow("refused 401")
        << "QWebSocketPrivate::processHandshake: Unhandled http status code: 401 (Unauthorized)." << 401 << true;
    QTest::newRow("refused 403") << "HTTP status code: 403" << 403 << true;
    QTest::newRow("refused 503") << "Unhandled http status code: 503 (Service Unavailable)." << 503 << false;
    QTest::newRow("no status") << "Connection refused" << 0 << false;
    // A status needs three digits; 40 gives no status rather than a status of 40.
    QTest::newRow("two digits") << "HTTP status code: 40" << 0 << false;
  }

  void handshakeStatus() {
    QFETCH(QString, errorText);
    QFETCH(int, status);
    QFETCH(bool, auth);
    const WebSocketFailure failure(QAbstractSocket::ConnectionRefusedError, errorText, true);
    QCOMPARE(failure.httpStatus().value_or(0), status);
    QCOMPARE(isAuthHandshakeFailure(failure), auth);
    // The table's 0 for no status also selects the empty suffix here, while 401 gives " (HTTP
    // 401)".
    QCOMPARE(handshakeStatusSuffix(failure), status ? QStringLiteral(" (HTTP %1)").arg(status) : QString());
    // The kind comes from the socket error code, so it is the same in each row whatever the text
    // says.
    QCOMPARE(failure.kindName(), QStringLiteral("ConnectionRefusedError"));
  }
};

CORVEL_TEST(WsEventTest);

#include "tst_ws_event.moc"
