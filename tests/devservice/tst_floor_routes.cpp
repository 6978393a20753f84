#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/order_list.h"
#include "app/services/store_events.h"
#include "devservice/routes.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>

using namespace std::chrono_literals;
using corvel::platform::http::BaseOptions;
using corvel::platform::http::HttpClient;
using corvel::platform::http::HttpError;
using corvel::platform::http::HttpResponse;
using corvel::test::runTask;
using corvel::test::SignedInStandIn;
using nlohmann::json;

namespace {

// A reply cut down to what the tests compare. The body is null when a failure came without a
// response.
struct Answer {
  int status = 0;
  json body;
  // Looks for error.code in the body. The type checks come first because value() throws on JSON
  // that is not an object, so a list, a null body or a success without an error gives an empty
  // string.
  QString code() const {
    const json error = body.is_object() ? body.value("error", json()) : json();
    return error.is_object() ? QString::fromStdString(error.value("code", "")) : QString();
  }
};

// The status and body of the answer, whatever the status.
Answer answerOf(QCoro::Task<HttpResponse> task) {
  // The client reports refusals by throwing HttpError, so a 409 arrives in the catch below and
  // still becomes an Answer with its status and body. Other exceptions, such as runTask's
  // time-out, pass through and fail the test.
  try {
    HttpResponse response = runTask(std::move(task));
    return {response.status, response.body};
  } catch (const HttpError& error) {
    return {error.status(), error.response() ? error.response()->body : json()};
  }
}

// Returns a pointer into the service's own document, so a write through it changes what the routes
// read next. Adding an entry to the same list can move its elements, so look the entry up again
// after a request that adds one. A section without a match gives nullptr.
json* seeded(SignedInStandIn& fx, const char* section, const char* key, const std::string& value) {
  for (json& entry : fx.service().state().data()[section]) {
    if (entry.value(key, "") == value) return &entry;
  }
  return nullptr;
}

}  // namespace

// The floor's routes as strict as the service: its refusals, deliveries that are the store's remote
// orders, and tables whose money follows their orders and payments.
class FloorRoutesTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QNetworkAccessManager> network_;
  // Declared after network_, so it is destroyed before the manager its clients borrow.
  std::unique_ptr<SignedInStandIn> fx;

  // Each call issues a new token and builds a new client over the shared manager. It needs both fx
  // and network_, so it works only between init() and cleanup().
  HttpClient client() {
    BaseOptions options{fx->standIn.apiBaseUrl(), {{"Content-Type", "application/json"}}, 5s};
    options.headers.set("Authorization", "Bearer " + fx->standIn.issueToken().toLatin1());
    return HttpClient(network_.get(), options);
  }

  // Sends one request and waits for its answer. A null body means a request without one, while
  // json::object() is sent as an empty object. A method other than GET or PATCH goes out as POST,
  // and a GET ignores the body.
  Answer send(const QByteArray& method, const QString& path, const json& body = json()) {
    HttpClient http = client();
    const qsizetype mark = path.indexOf(u'?');
    // The client takes the query apart from the path, so "/deliveries?view=mine" is sent as the
    // path "/deliveries" with the pair view and mine.
    if (method == "GET" && mark >= 0) {
      const QUrlQuery query(path.mid(mark + 1));
      corvel::platform::http::QueryItems items;
      for (const auto& [key, value] : query.queryItems()) items.push_back({key, value});
      return answerOf(http.get(path.left(mark), items));
    }
    if (method == "GET") return answerOf(http.get(path));
    if (body.is_null()) return answerOf(method == "PATCH" ? http.patch(path) : http.post(path));
    if (method == "PATCH") return answerOf(http.patch(path, body));
    return answerOf(http.post(path, body));
  }

  // Reads the table as the status board of store-demo shows it, through the route and not from the
  // seed, so that computed amounts are included. A table that is not on the board gives null.
  json tableOf(const char* tableId) {
    const Answer board = send("GET", QStringLiteral("/stores/store-demo/tables/status"));
    for (const json& table : board.body["tables"]) {
      if (table.value("table_id", "") == tableId) return table;
    }
    return json();
  }

  // A payment of the order, made and confirmed.
  QString pay(const char* orderId, qint64 amount) {
    // The payment has to be accepted here, since its id is read from the reply and names the
    // payment to confirm. The amount may be less than the order's total, which makes it a part
    // payment.
    const Answer made =
        send("POST", QStringLiteral("/payments"), {{"order_id", orderId}, {"method", "CASH"}, {"amount", amount}});
    const QString id = QString::fromStdString(made.body["payment"].value("id", ""));
    send("PATCH", QStringLiteral("/payments/") + id + QStringLiteral("/confirm"), {{"transaction_id", "CASH"}});
    return id;
  }

 private Q_SLOTS:
  void initTestCase() {
    corvel::test::trustTestCa();
    network_ = std::make_unique<QNetworkAccessManager>();
  }
  void init() { fx = std::make_unique<SignedInStandIn>(); }
  void cleanup() { fx.reset(); }
  void cleanupTestCase() { network_.reset(); }

  // Each refusal once: the order (or session, or delivery) in a given state, the request, and
  // the answer; a refused write changes none of the orders.
  void refusals_data() {
    QTest::addColumn<QString>("orderId");
    // Written over the seeded order before the request, so each row names only the fields that
    // bring its refusal about. An empty object leaves the order as seeded.
    QTest::addColumn<json>("state");  // fields set on the order first
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<json>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    const json cancel = {{"reason_code", "OUT_OF_STOCK"}};
    // Used where the order itself must not be the obstacle to a status or a cancel, so that the
    // 400 can only come from the request's body.
    const json pending = {{"status", "PENDING"}, {"payment_status", "PENDING"}};
    QTest::newRow("an unknown order") << "order-1042" << json::object() << QByteArray("GET") << "/orders/nope" << json()
                                      << 404 << "ORDER_NOT_FOUND";
    // The order exists, but moving it to store-demo-2 makes it answer exactly as an unknown id
    // does, with 404 and not 403.
    QTest::newRow("another store's order")
        << "order-1042" << json{{"store_id", "store-demo-2"}} << QByteArray("PATCH") << "/orders/order-1042/status"
        << json{{"status", "READY"}} << 404 << "ORDER_NOT_FOUND";
    QTest::newRow("a status of a cancelled order")
        << "order-1042" << json{{"status", "CANCELLED"}} << QByteArray("PATCH") << "/orders/order-1042/status"
        << json{{"status", "PREPARING"}} << 409 << "ORDER_ALREADY_CANCELLED";
    QTest::newRow("a status of a completed order")
        << "order-1042" << json{{"status", "COMPLETED"}} << QByteArray("PATCH") << "/orders/order-1042/status"
        << json{{"status", "READY"}} << 409 << "ORDER_ALREADY_COMPLETED";
    // The lines close with their order: the request names only item-1042-1, yet the state that
    // refuses it is that of order-1042.
    QTest::newRow("a line of a completed order")
        << "order-1042" << json{{"status", "COMPLETED"}} << QByteArray("PATCH") << "/order-items/item-1042-1/status"
        << json{{"status", "READY"}} << 409 << "ORDER_ALREADY_COMPLETED";
    QTest::newRow("a status that is no word of an order")
        << "order-1042" << pending << QByteArray("PATCH") << "/orders/order-1042/status" << json{{"status", "SERVED"}}
        << 400 << "VALIDATION_ERROR";
    QTest::newRow("a cancel of a cancelled order")
        << "order-1042" << json{{"status", "CANCELLED"}} << QByteArray("POST") << "/orders/order-1042/cancel" << cancel
        << 409 << "ORDER_ALREADY_CANCELLED";
    QTest::newRow("a cancel of a completed order")
        << "order-1042" << json{{"status", "COMPLETED"}} << QByteArray("POST") << "/orders/order-1042/cancel" << cancel
        << 409 << "ORDER_ALREADY_COMPLETED";
    // READY alone is neither cancelled nor completed, so it is the payment that stops this cancel.
    QTest::newRow("a cancel of a paid order")
        << "order-1042" << json{{"status", "READY"}, {"payment_status", "PAID"}} << QByteArray("POST")
        << "/orders/order-1042/cancel" << cancel << 409 << "ORDER_ALREADY_PAID";
    QTest::newRow("a cancel with an unknown reason")
        << "order-1042" << pending << QByteArray("POST") << "/orders/order-1042/cancel"
        << json{{"reason_code", "BORED"}} << 400 << "CANCEL_REASON_CODE_INVALID";
    QTest::newRow("a cancel without a reason")
        << "order-1042" << pending << QByteArray("POST") << "/orders/order-1042/cancel" << json::object() << 400
        << "CANCEL_REASON_CODE_INVALID";
    // Three spaces are trimmed to nothing, which counts as no note, and OTHER is the reason that
    // must have one.
    QTest::newRow("OTHER with a blank note")
        << "order-1042" << pending << QByteArray("POST") << "/orders/order-1042/cancel"
        << json{{"reason_code", "OTHER"}, {"reason", "   "}} << 400 << "CANCEL_REASON_REQUIRED";
    // The last character is one code point in four UTF-8 bytes, so the note has 300 + 1 = 301 code
    // points but 304 bytes. Together with the accepted note of 300 emoji this fixes the limit in
    // code points, not bytes.
    QTest::newRow("a note of 301 code points")
        << "order-1042" << pending << QByteArray("POST") << "/orders/order-1042/cancel"
        << json{{"reason_code", "OTHER"}, {"reason", std::string(300, 'n') + "\xF0\x9F\x8D\x9C"}} << 400
        << "CANCEL_REASON_TOO_LONG";
    // The order is marked paid first so that the session's time charge is the only thing left to
    // refuse the checkout.
    QTest::newRow("checkout with the time charge unpaid")
        << "order-1041" << json{{"payment_status", "PAID"}} << QByteArray("POST")
        << "/table-sessions/session-5/checkout" << json() << 409 << "TABLE_CHARGE_UNPAID";
    QTest::newRow("checkout with an unpaid order")
        << "order-1042" << pending << QByteArray("POST") << "/table-sessions/session-3/checkout" << json() << 409
        << "SESSION_UNPAID_ORDERS";
    QTest::newRow("a claim of a taken delivery")
        << "order-2001" << json{{"delivery_staff_id", "staff-x"}, {"delivery_staff_name", "Lan"}} << QByteArray("POST")
        << "/stores/store-demo/deliveries/order-2001/claim" << json() << 409 << "DELIVERY_ALREADY_CLAIMED";
    // A delivery still PENDING is not open to couriers. The list test further down claims the same
    // order once it is PREPARING, and there the claim goes through.
    QTest::newRow("a claim of a delivery not accepted yet")
        << "order-2001" << pending << QByteArray("POST") << "/stores/store-demo/deliveries/order-2001/claim" << json()
        << 409 << "DELIVERY_NOT_AVAILABLE";
    QTest::newRow("a delivery of somebody else's")
        << "order-2001" << json{{"delivery_staff_id", "staff-x"}} << QByteArray("POST")
        << "/stores/store-demo/deliveries/order-2001/deliver" << json{{"collect", "CASH"}} << 403
        << "DELIVERY_NOT_YOURS";
    // With staff-demo as courier the request gets past the ownership check of the row above, so
    // the kitchen's PREPARING is what refuses it.
    QTest::newRow("a delivery the kitchen has not finished")
        << "order-2001" << json{{"status", "PREPARING"}, {"delivery_staff_id", "staff-demo"}} << QByteArray("POST")
        << "/stores/store-demo/deliveries/order-2001/deliver" << json{{"collect", "CASH"}} << 409
        << "DELIVERY_NOT_READY";
    // The status stays as seeded, which is far enough for a delivery, so the empty collect is the
    // only obstacle. The test of a claim sends CASH for the same order and succeeds.
    QTest::newRow("an unpaid delivery without a method")
        << "order-2001" << json{{"delivery_staff_id", "staff-demo"}} << QByteArray("POST")
        << "/stores/store-demo/deliveries/order-2001/deliver" << json{{"collect", ""}} << 409
        << "DELIVERY_PAYMENT_REQUIRED";
  }
  void refusals() {
    QFETCH(QString, orderId);
    QFETCH(json, state);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(json, body);
    json* order = seeded(*fx, "orders", "id", orderId.toStdString());
    QVERIFY(order);
    for (auto field = state.begin(); field != state.end(); ++field) (*order)[field.key()] = field.value();
    // A copy taken after the row's fields are set, so the comparison at the end sees only what the
    // request did. It covers all the orders, which also catches a refused write that touched a
    // different one.
    const json before = fx->service().state().data()["orders"];

    const Answer answer = send(method, path, body);
    QTEST(answer.status, "status");
    QTEST(answer.code(), "code");
    QCOMPARE(fx->service().state().data()["orders"], before);
  }

  // The boundary of the note: 300 code points (an emoji is one) once trimmed go through.
  void aNoteOf300CodePointsCancels() {
    // Two spaces in front here and two more behind in the request are there to be trimmed. Counted
    // with them the note would be 304 code points and be refused.
    std::string note = "  ";
    for (int i = 0; i < 300; ++i) note += "\xF0\x9F\x8D\x9C";
    const Answer answer =
        send("POST", QStringLiteral("/orders/order-1042/cancel"), {{"reason_code", "OTHER"}, {"reason", note + "  "}});
    QCOMPARE(answer.status, 200);
    const json& order = *seeded(*fx, "orders", "id", "order-1042");
    QCOMPARE(order["status"], "CANCELLED");
    // size() counts bytes: the note is 2 + 300 * 4 = 1202 here, and the stored reason must be
    // 1200, the emoji without the spaces.
    QCOMPARE(order["cancel_reason"].get<std::string>().size(), note.size() - 2);
  }

  // A claim is heard by the store: the live orders follow it to the courier, and the deliver that
  // ends it completes and pays the order as the queue, the detail and the history read it.
  void aClaimReachesTheLiveOrders() {
    QWebSocket socket;
    QSignalSpy frames(&socket, &QWebSocket::textMessageReceived);
    QNetworkRequest request(fx->standIn.wsUrl(QStringLiteral("/ws/store-demo")));
    request.setRawHeader("Authorization", "Bearer " + fx->standIn.issueToken().toUtf8());
    socket.open(request);
    // Waits for both ends of the socket before anything is claimed. A claim sent earlier could
    // broadcast its frame before this client is listening, and the count of frames below would
    // never be reached.
    QVERIFY(fx->standIn.waitForSocket(QStringLiteral("/ws/store-demo")));
    QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
    const corvel::OrderList first = runTask(fx->container->future(corvel::liveOrdersProvider));
    // An order missing from the list gives its own text, so that it is not mistaken for an order
    // without a courier, which gives an empty string.
    const auto courierOf = [&](const corvel::OrderList& orders) {
      for (const corvel::Order& order : orders) {
        if (order.id == QLatin1String("order-2001")) return order.processedBy;
      }
      return QStringLiteral("(not listed)");
    };
    QCOMPARE(courierOf(first), QString());

    QCOMPARE(send("POST", QStringLiteral("/stores/store-demo/deliveries/order-2001/claim")).status, 200);
    QTRY_COMPARE(frames.size(), 1);
    const json frame = json::parse(frames.first().first().toString().toStdString());
    QCOMPARE(frame.value("type", ""), "ORDER_STATUS_UPDATED");
    QCOMPARE(frame.value("order_id", ""), "order-2001");
    auto& live = fx->container->notifier(corvel::liveOrdersProvider);
    // The test hands the received frame to the live orders itself and waits for that to finish, so
    // the courier read on the next line is the result of this very frame.
    runTask(live.applyOrderEvent(
        corvel::WsEvent{corvel::parseWsEventType(QString::fromStdString(frame.value("type", ""))), frame}));
    QCOMPARE(courierOf(fx->container->read(corvel::liveOrdersProvider).value()), u"Nguyễn Minh Demo"_qs);
    const Answer mine = send("GET", QStringLiteral("/stores/store-demo/deliveries?view=mine"));
    QVERIFY(mine.body.dump().find("order-2001") != std::string::npos);

    // Cash on delivery: the order is done and paid, with its payment on record.
    const Answer delivered =
        send("POST", QStringLiteral("/stores/store-demo/deliveries/order-2001/deliver"), {{"collect", "CASH"}});
    QCOMPARE(delivered.status, 200);
    // The amount collected is the order's whole 110000, and the payment read back below must carry
    // the same sum.
    QCOMPARE(delivered.body["collected"], 110000);
    const Answer order = send("GET", QStringLiteral("/orders/order-2001"));
    QCOMPARE(order.body["status"], "COMPLETED");
    QCOMPARE(order.body["payment_status"], "PAID");
    QCOMPARE(order.body["payment_method"], "CASH");
    const Answer payments = send("GET", QStringLiteral("/orders/order-2001/payments"));
    QCOMPARE(payments.body["payments"].size(), std::size_t(1));
    QCOMPARE(payments.body["payments"][0]["amount"], 110000);
    // The spy is never cleared: one frame from the claim and two from the deliver make three. The
    // order of the types matters too, with the status sent before the payment.
    QTRY_COMPARE(frames.size(), 3);
    QStringList types;
    for (const QList<QVariant>& message : frames) {
      types << QString::fromStdString(json::parse(message.first().toString().toStdString()).value("type", ""));
    }
    QCOMPARE(types, (QStringList{"ORDER_STATUS_UPDATED", "ORDER_STATUS_UPDATED", "PAYMENT_STATUS_UPDATED"}));
    // Delivered today is today's only: the seed's delivery of yesterday is not in it.
    const std::string doneToday =
        send("GET", QStringLiteral("/stores/store-demo/deliveries?view=done_today")).body.dump();
    QVERIFY(doneToday.find("order-2001") != std::string::npos);
    QVERIFY(doneToday.find("order-1036") == std::string::npos);
  }

  // A table's money is its session's: an order sent, a part payment, the rest, a refund and a
  // cancel each move it, and a checkout refused says how much is left.
  void aTablesMoneyFollowsItsSession() {
    // Gives the unpaid and the paid amount of table-3, but only when the board and the session's
    // summary agree on the unpaid one. The defaults -1 and -2 differ on purpose, so a field
    // missing from both does not pass as agreement; a mismatch gives (-1, -1), which equals no
    // expected sum.
    const auto money = [&] {
      const json table = tableOf("table-3");
      const json summary = send("GET", QStringLiteral("/table-sessions/session-3/orders")).body;
      if (summary.value("unpaid_amount", -1) != table.value("unpaid_amount", -2))
        return std::make_pair(qint64(-1), qint64(-1));
      return std::make_pair(table.value("unpaid_amount", qint64(-1)), table.value("paid_amount", qint64(-1)));
    };
    using Money = std::pair<qint64, qint64>;
    QCOMPARE(money(), Money(95000, 0));

    // Two coffees at 29000 add 58000 to the 95000 already owed by the session, so 153000 is unpaid
    // and nothing is paid.
    const Answer sent = send("POST", QStringLiteral("/table-sessions/session-3/orders"),
                             {{"items", json::array({{{"menu_item_id", "dish-iced-milk-coffee"}, {"quantity", 2}}})},
                              {"client_order_id", "k-1"}});
    QCOMPARE(sent.status, 201);
    const QString added = QString::fromStdString(sent.body.value("order_id", ""));
    QCOMPARE(money(), Money(95000 + 58000, 0));

    // A part payment moves its amount from unpaid to paid at once: 95000 - 50000 leaves 45000 on
    // this order. The order itself stays PENDING until the second payment of 45000 brings the sum
    // to its total.
    const QString firstPayment = pay("order-1042", 50000);
    QCOMPARE(money(), Money(45000 + 58000, 50000));
    // Looked up anew each time, because the order sent above joined the same list.
    QCOMPARE(seeded(*fx, "orders", "id", "order-1042")->value("payment_status", ""), "PENDING");
    pay("order-1042", 45000);
    QCOMPARE(money(), Money(58000, 95000));
    QCOMPARE(seeded(*fx, "orders", "id", "order-1042")->value("payment_status", ""), "PAID");

    // The refund lowers what was paid, 95000 - 20000 = 75000, but does not make the order owed
    // again: the 58000 unpaid is still the new order's alone.
    QCOMPARE(send("POST", QStringLiteral("/payments/") + firstPayment + QStringLiteral("/refund"),
                  {{"amount", 20000}, {"reason", "cold"}})
                 .status,
             201);
    QCOMPARE(money(), Money(58000, 75000));

    const Answer refused = send("POST", QStringLiteral("/table-sessions/session-3/checkout"));
    QCOMPARE(refused.code(), u"SESSION_UNPAID_ORDERS"_qs);
    QCOMPARE(refused.body["error"]["unpaid_amount"], 58000);
    // Cancelling the unpaid order takes its 58000 out of the sum. The paid 75000 belongs to the
    // other order and stays.
    QCOMPARE(send("POST", QStringLiteral("/orders/") + added + QStringLiteral("/cancel"),
                  {{"reason_code", "CUSTOMER_REQUEST"}})
                 .status,
             200);
    QCOMPARE(money(), Money(0, 75000));
  }

  // A table order keeps its lines as the kitchen reads them: ids, options with their names, the
  // table's number; the session reply joins the options into one text.
  void aTableOrderIsAnOrderOfItsTable() {
    // The id and the expected name are both taken from the seed, so the test holds whichever
    // option comes first in the first group.
    const json options = fx->service().state().data()["option_groups"][0]["options"];
    const std::string optionId = options[0].value("id", "");
    const Answer sent = send("POST", QStringLiteral("/table-sessions/session-3/orders"),
                             {{"items", json::array({{{"menu_item_id", "dish-iced-milk-coffee"},
                                                      {"quantity", 1},
                                                      {"options", json::array({{{"option_id", optionId}}})}}})}});
    QCOMPARE(sent.status, 201);
    const json order =
        send("GET", QStringLiteral("/orders/") + QString::fromStdString(sent.body["order_id"].get<std::string>())).body;
    QCOMPARE(order["table_number"], 3);
    QVERIFY(order["items"][0]["id"].is_string());
    QCOMPARE(order["items"][0]["options"][0]["option_name"], options[0]["name"]);
    const json summary = send("GET", QStringLiteral("/table-sessions/session-3/orders")).body;
    // The order just sent is the last of the session's. With one option the joined text is simply
    // that option's name.
    QCOMPARE(summary["orders"].back()["lines"][0]["options"], options[0]["name"]);
  }

  // A large read is answered as the seed stood when it was asked, though a change lands while its
  // text is still being written; the next read holds the change.
  void aChangeBehindALargeReadIsInTheNextRead_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("list");  // where the orders are in the answer: "" for the order alone
    QTest::newRow("the order") << u"/orders/order-1042"_qs << QString();
    QTest::newRow("the pending orders") << u"/stores/store-demo/orders/pending"_qs << u"/"_qs;
    QTest::newRow("the history") << u"/stores/store-demo/orders"_qs << u"orders"_qs;
  }
  void aChangeBehindALargeReadIsInTheNextRead() {
    QFETCH(QString, path);
    QFETCH(QString, list);
    json* order = seeded(*fx, "orders", "id", "order-1042");
    QVERIFY(order);
    // The extra lines make the reply too large to be written at once. They go in before the
    // request, and the pointer is not used after it, since a change made behind a waiting reply
    // goes to another copy of the state.
    for (int i = 0; i < 3000; ++i) {
      (*order)["items"].push_back({{"id", "line-" + std::to_string(i)},
                                   {"item_name", "Cơm tấm sườn bì chả"},
                                   {"status", "PENDING"},
                                   {"item_price", 45000},
                                   {"quantity", 1}});
    }
    // Finds the order's status in each shape of answer: the order alone, a bare list marked "/",
    // or a list under the key that the row names.
    const auto statusIn = [&](const json& body) {
      if (list.isEmpty()) return body.value("status", "");
      for (const json& entry : list == u"/"_qs ? body : body[list.toStdString()]) {
        if (entry.value("id", "") == "order-1042") return entry.value("status", "");
      }
      return std::string("(not listed)");
    };
    // Held in a variable because the read is still under way while the change is sent through a
    // client of its own.
    const HttpClient http = client();
    // The task starts when it is called, so the request is on its way before anything waits for
    // it. The next line makes sure the service has received it; otherwise the change could arrive
    // first and the read would rightly show PREPARING.
    QCoro::Task<HttpResponse> reading = http.get(path);
    QCOMPARE(fx->standIn.waitForRequests("GET", path).size(), 1);
    QCOMPARE(send("PATCH", QStringLiteral("/orders/order-1042/status"), {{"status", "PREPARING"}}).status, 200);
    const HttpResponse before = runTask(std::move(reading));
    QCOMPARE(statusIn(before.body), "PENDING");
    const Answer after = send("GET", path);
    QCOMPARE(statusIn(after.body), "PREPARING");
  }

  // A write after a list has been read is in the next list, which reads as a list written afresh
  // (the texts kept from the first read let go of): each write route that changes an order.
  void aWriteAfterAListIsInTheNextList_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<json>("state");  // fields set on order-2001 first
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<json>("body");
    // A delivery that can be claimed: accepted by the store and without a courier. Only the claim
    // rows need it.
    const json accepted = {{"status", "PREPARING"}, {"delivery_staff_id", nullptr}};
    for (const QString& list : {u"/stores/store-demo/orders/pending"_qs, u"/stores/store-demo/orders"_qs}) {
      const QByteArray name = list.endsWith(u"pending") ? "pending" : "history";
      QTest::addRow("%s, a status", name.constData())
          << list << json::object() << QByteArray("PATCH") << u"/orders/order-1042/status"_qs
          << json{{"status", "PREPARING"}};
      QTest::addRow("%s, a line's status", name.constData())
          << list << json::object() << QByteArray("PATCH") << u"/order-items/item-1042-1/status"_qs
          << json{{"status", "READY"}};
      QTest::addRow("%s, a cancel", name.constData())
          << list << json::object() << QByteArray("POST") << u"/orders/order-1042/cancel"_qs
          << json{{"reason_code", "OUT_OF_STOCK"}};
      QTest::addRow("%s, a delivery claimed", name.constData())
          << list << accepted << QByteArray("POST") << u"/stores/store-demo/deliveries/order-2001/claim"_qs << json();
      // PAY and NEW are not HTTP methods but marks for the test body, and the path column then
      // holds an order id.
      QTest::addRow("%s, a payment", name.constData())
          << list << json::object() << QByteArray("PAY") << u"order-1042"_qs << json();
      QTest::addRow("%s, a new order", name.constData())
          << list << json::object() << QByteArray("NEW") << u"order-1042"_qs << json();
      QTest::addRow("%s, a table's order", name.constData())
          << list << json::object() << QByteArray("POST") << u"/table-sessions/session-3/orders"_qs
          << json{{"items", json::array({{{"menu_item_id", "dish-iced-milk-coffee"}, {"quantity", 1}}})}};
    }
  }
  void aWriteAfterAListIsInTheNextList() {
    QFETCH(QString, list);
    QFETCH(json, state);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(json, body);
    json* claimed = seeded(*fx, "orders", "id", "order-2001");
    QVERIFY(claimed);
    for (auto field = state.begin(); field != state.end(); ++field) (*claimed)[field.key()] = field.value();
    // Read before the first list on purpose: seeded() goes through the whole document and lets go
    // of the kept texts, so calling it after that list would leave nothing stale to catch.
    const qint64 total = seeded(*fx, "orders", "id", "order-1042")->value("total_amount", qint64(0));
    const Answer first = send("GET", list);
    QCOMPARE(first.status, 200);

    if (method == "PAY") {  // made and confirmed, for the order's whole total
      QVERIFY(!pay(path.toStdString().c_str(), total).isEmpty());
    } else if (method == "NEW") {  // one like it, as a guest's order arrives
      // Read in place: a change through the whole document would let go of every kept text.
      json order = *std::as_const(fx->service().state()).orderById(path.toStdString());
      order["id"] = "order-new";
      // Set to PENDING so that the new order belongs in the pending list as well as in the
      // history.
      order["status"] = "PENDING";
      corvel::devservice::addStoreOrder(fx->service(), order);
    } else {
      QVERIFY(send(method, path, body).status < 300);
    }
    const Answer next = send("GET", list);
    fx->service().state().data();  // lets go of every kept text
    const Answer afresh = send("GET", list);
    // The list after the write may be put together from kept texts, while the second is written
    // with none left. A text that outlived its order's change would make them differ.
    QCOMPARE(next.body, afresh.body);
    // Without this a write that never shows in the list would pass, as both later reads would be
    // equal and unchanged.
    QVERIFY(next.body != first.body);
  }

  // The same client order id in two stores is two orders; a handled call clears its table in its
  // own store only.
  void keysAndCallsHoldPerStore() {
    // A copy of a real order, given another id and store, that already holds the key the next
    // request uses.
    json other = *seeded(*fx, "orders", "id", "order-1042");
    other["id"] = "order-other";
    other["store_id"] = "store-demo-2";
    other["client_order_id"] = "k-shared";
    other["client_items"] = json::array();
    fx->service().state().data()["orders"].push_back(other);
    const Answer sent = send("POST", QStringLiteral("/table-sessions/session-3/orders"),
                             {{"items", json::array({{{"menu_item_id", "dish-black-coffee"}, {"quantity", 1}}})},
                              {"client_order_id", "k-shared"}});
    QCOMPARE(sent.status, 201);
    // Were the key looked up across stores, this would be answered as a repeat of order-other.
    QCOMPARE(sent.body["replayed"], false);

    fx->service().state().data()["staff_calls"].push_back(
        {{"call_id", "call-other"}, {"store_id", "store-demo-2"}, {"table_id", "table-5"}, {"reason", "HELP"}});
    // Handling call-1 must leave one call, that of the other store, although it names a table id
    // of the same spelling.
    QCOMPARE(send("POST", QStringLiteral("/stores/store-demo/staff-calls/call-1/handle")).status, 200);
    const json calls = fx->service().state().data()["staff_calls"];
    QCOMPARE(calls.size(), std::size_t(1));
    QCOMPARE(calls[0]["call_id"], "call-other");
  }

  // An hourly session's charge runs with its minutes until it is paid.
  void anHourlyChargeRuns() {
    json* session = seeded(*fx, "table_sessions", "id", "session-5");
    (*session)["opened_at"] = QDateTime::currentDateTimeUtc().addSecs(-90 * 60).toString(Qt::ISODate).toStdString();
    const QString path = QStringLiteral("/stores/store-demo/table-sessions/session-5/charge");
    // 90 minutes at 72000 an hour make 108000.
    QCOMPARE(send("GET", path).body["charge"], 72000 * 90 / 60);
    QCOMPARE(send("POST", path + QStringLiteral("/paid")).body["paid"], true);
    (*session)["opened_at"] = QDateTime::currentDateTimeUtc().addSecs(-300 * 60).toString(Qt::ISODate).toStdString();
    // The session now looks 300 minutes old, which would cost 360000, but the charge stays at the
    // 108000 that was paid.
    QCOMPARE(send("GET", path).body["charge"], 72000 * 90 / 60);
  }
};
CORVEL_TEST(FloorRoutesTest);

#include "tst_floor_routes.moc"
