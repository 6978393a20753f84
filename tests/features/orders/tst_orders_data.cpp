#include "app/auth/no_store_joined_exception.h"
#include "app/core/json/json_reader.h"
#include "app/core/net/api_client_provider.h"
#include "app/features/orders/cancel_order_choice.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_list.h"
#include "app/features/orders/orders_in_range_provider.h"
#include "app/features/orders/orders_providers.h"
#include "app/features/orders/orders_repository.h"
#include "app/services/store_events.h"
#include "devservice/routes.h"
#include "platform/async/completer.h"
#include "platform/async/spawn.h"
#include "platform/http/http_error.h"
#include "platform/http/http_response.h"
#include "tests/core/net/net_test_support.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/page_gone.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include "platform/async/virtual_scheduler.h"

#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <functional>
#include <variant>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::failureOf;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using corvel::test::verifyListCount;
using nlohmann::json;

namespace {

// A template because the tests hold orders both as `QList<Order>` and as `OrderList`. The ids keep
// the order of the list, so comparing them also checks positions.
template <typename Orders>
QStringList idsOf(const Orders& orders) {
  QStringList ids;
  for (const Order& order : orders) ids.push_back(order.id);
  return ids;
}

// The least an order needs to be read: leaving out either of these two keys fails the read, as the
// rows of `aWrongValueFailsTheRead` show. Tests add further keys on top.
json orderJson(const char* id) { return {{"id", id}, {"created_at", "2025-03-01T08:15:00Z"}}; }

// Builds on `orderJson` and adds what the live list tests look at: a status and lines. The store
// is the one named in the request paths of these tests, and the lines are taken by value and moved
// in.
json liveOrderJson(const char* id, const char* status, json items) {
  json order = orderJson(id);
  order["store_id"] = "store-demo";
  order["status"] = status;
  order["items"] = std::move(items);
  return order;
}

}  // namespace

// An order and its items as the service sends them.
class OrderModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Sends the two needed keys and one bare line, so the statuses and the quantity checked below
  // must come from the defaults of the read.
  void readsTheDefaults() {
    const Order order = Order::fromJson(
        {{"id", "o1"}, {"created_at", "2025-03-01T08:15:00Z"}, {"items", json::array({{{"id", "i1"}}})}});
    QCOMPARE(order.id, QStringLiteral("o1"));
    QCOMPARE(order.status, QStringLiteral("PENDING"));
    QCOMPARE(order.paymentStatus, QStringLiteral("PENDING"));
    QVERIFY(order.isPending());
    QCOMPARE(order.createdAt, QDateTime(QDate(2025, 3, 1), QTime(8, 15), Qt::UTC));
    QCOMPARE(order.items.size(), 1);
    QCOMPARE(order.items[0].quantity, 1);
    QCOMPARE(order.items[0].status, QStringLiteral("PENDING"));
    // Two cases in one read: a time without a zone is still accepted, and a missing `items` key
    // gives an empty list instead of an error. The instant such a time stands for is not checked
    // here.
    QVERIFY(Order::fromJson({{"id", "o2"}, {"created_at", "2025-03-01T08:15:00"}}).items.isEmpty());
  }

  // The counterpart of the defaults: sent values must win over them. The status is lower-case on
  // purpose, since the pending check compares the exact text "PENDING" and must say no.
  void readsTheSentValues() {
    const Order order =
        Order::fromJson({{"id", "o1"},
                         {"status", "pending"},
                         {"payment_status", "PAID"},
                         {"created_at", "2025-03-01T15:15:00+07:00"},
                         {"items", json::array({{{"id", "i1"}, {"quantity", 3}, {"status", "READY"}}})}});
    QVERIFY(!order.isPending());
    QCOMPARE(order.paymentStatus, QStringLiteral("PAID"));
    // 15:15 at +07:00 is 08:15 UTC. Converting before taking the time of day makes the check hold
    // whatever offset the value carries.
    QCOMPARE(order.createdAt.toUTC().time(), QTime(8, 15));
    // Starts from a default line and sets the three sent fields, so the comparison below also
    // catches a field that the read filled in without being told to.
    OrderItem expected;
    expected.id = QStringLiteral("i1");
    expected.quantity = 3;
    expected.status = QStringLiteral("READY");
    QCOMPARE(order.items[0], expected);
  }

  // Each row breaks one thing and names the model and key the error must report. The model tells
  // whether the order or one of its lines was at fault, and an empty key means the value as a
  // whole had the wrong kind.
  void aWrongValueFailsTheRead_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    const json at = "2025-03-01T08:15:00Z";
    QTest::newRow("no id") << json{{"created_at", at}} << "Order"
                           << "id";
    QTest::newRow("id a number") << json{{"id", 5}, {"created_at", at}} << "Order"
                                 << "id";
    QTest::newRow("no created_at") << json{{"id", "o1"}} << "Order"
                                   << "created_at";
    QTest::newRow("created_at no date") << json{{"id", "o1"}, {"created_at", "soon"}} << "Order"
                                        << "created_at";
    // Well formed, but February has no 30th. The read must refuse it rather than roll over into 2
    // March.
    QTest::newRow("created_at impossible") << json{{"id", "o1"}, {"created_at", "2025-02-30T08:00:00Z"}} << "Order"
                                           << "created_at";
    QTest::newRow("created_at a number") << json{{"id", "o1"}, {"created_at", 1740816900}} << "Order"
                                         << "created_at";
    QTest::newRow("status a number") << json{{"id", "o1"}, {"created_at", at}, {"status", 1}} << "Order"
                                     << "status";
    QTest::newRow("payment_status a bool")
        << json{{"id", "o1"}, {"created_at", at}, {"payment_status", true}} << "Order"
        << "payment_status";
    QTest::newRow("items an object") << json{{"id", "o1"}, {"created_at", at}, {"items", json::object()}} << "Order"
                                     << "items";
    // The element itself is not an object, so no key can be blamed: the error names the line model
    // with an empty key.
    QTest::newRow("an item a text") << json{{"id", "o1"}, {"created_at", at}, {"items", json::array({"i1"})}}
                                    << "OrderItem"
                                    << "";
    QTest::newRow("an item without id") << json{{"id", "o1"},
                                                {"created_at", at},
                                                {"items", json::array({{{"quantity", 1}}})}}
                                        << "OrderItem"
                                        << "id";
    // 2.0 is a whole number in value, but the JSON library keeps it as a floating-point number,
    // and a quantity is taken from an integer only.
    QTest::newRow("quantity a decimal") << json{{"id", "o1"},
                                                {"created_at", at},
                                                {"items", json::array({{{"id", "i1"}, {"quantity", 2.0}}})}}
                                        << "OrderItem"
                                        << "quantity";
    QTest::newRow("not an object") << json::array() << "Order"
                                   << "";
  }
  void aWrongValueFailsTheRead() {
    QFETCH(json, value);
    QFETCH(QString, model);
    QFETCH(QString, key);
    // The read is handed over as a function so that it throws inside the check, which then
    // compares the model and key of the error.
    verifyFormatError([&] { return Order::fromJson(value); }, model, key);
  }

  // One key of an order (or of its first item) and what the read makes of it; "fails" when the
  // read fails.
  void eachKeyIsReadByItsRule_data() {
    // `extra` is laid over the minimal order "o1" before the read. A null in it removes the key
    // instead of sending null, which is how a missing key is written here.
    QTest::addColumn<json>("extra");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // The field is a plain ASCII name the test matches on, but the expected text holds Vietnamese
    // letters and "×", so it has to be decoded as UTF-8.
    auto row = [](const char* name, json extra, const char* field, const char* expected) {
      QTest::newRow(name) << extra << QString::fromLatin1(field) << QString::fromUtf8(expected);
    };
    // Without a number of its own the order shows its id, so the expected text is the "o1" of the
    // minimal order.
    row("no order_number: the id", json::object(), "orderNumber", "o1");
    // Numbers and table names may come as a JSON number or as text, and both end up as text: 1042
    // becomes "1042".
    row("order_number a number", {{"order_number", 1042}}, "orderNumber", "1042");
    row("order_number a text", {{"order_number", "A-7"}}, "orderNumber", "A-7");
    row("table_number a number", {{"table_number", 5}}, "tableNumber", "5");
    row("no table_number", json::object(), "tableNumber", "none");
    // An empty text counts as not given, so the optional is empty and the test prints it as
    // "none".
    row("customer_name empty", {{"customer_name", ""}}, "customerName", "none");
    row("customer_phone empty", {{"customer_phone", ""}}, "customerPhone", "none");
    row("customer_name given", {{"customer_name", "Lan"}}, "customerName", "Lan");
    row("total_amount an integer", {{"total_amount", 45000}}, "totalAmount", "45000");
    // Amounts such as the total are strict: 45000.0 is refused even though its value is whole,
    // because it is not a JSON integer. The subtotal further down is lenient instead.
    row("total_amount 45000.0", {{"total_amount", 45000.0}}, "totalAmount", "fails");
    // Parsed from text so that the library picks the kind: a number with an exponent becomes
    // floating point, even though 1e3 is exactly 1000, and fails like 45000.0.
    row("total_amount 1e3", {{"total_amount", json::parse("1e3")}}, "totalAmount", "fails");
    // 9223372036854775808 is one more than a signed 64-bit integer can hold. The library keeps it
    // as an unsigned number, and the read must refuse it instead of wrapping to a negative amount.
    row("total_amount 2^63", {{"total_amount", json::parse("9223372036854775808")}}, "totalAmount", "fails");
    // The subtotal drops its fraction: 45000.9 gives 45000.
    row("subtotal 45000.9", {{"subtotal", 45000.9}}, "subtotal", "45000");
    // Truncation goes toward zero, so -1.5 gives -1; rounding down would have given -2.
    row("subtotal -1.5", {{"subtotal", -1.5}}, "subtotal", "-1");
    // Far outside 64 bits. Converting such a double to an integer is undefined in C++, so the
    // range has to be checked before the conversion.
    row("subtotal 1e300", {{"subtotal", 1e300}}, "subtotal", "fails");
    row("customer_lat an integer", {{"customer_lat", 10}}, "customerLat", "10");
    // The null removes `created_at` from the order, so this row is about a missing key and not
    // about a null that was sent.
    row("created_at missing", {{"created_at", nullptr}}, "createdAt", "fails");
    row("created_at 17", {{"created_at", 17}}, "createdAt", "fails");
    row("created_at x", {{"created_at", "x"}}, "createdAt", "fails");
    row("created_at in UTC", json::object(), "createdAt", "08:15");
    row("no status", json::object(), "status", "PENDING");
    row("lower-case pending is not pending", {{"status", "pending"}}, "isPending", "false");
    // `name` and `price` stand in when `item_name` and `item_price` are missing, and a missing
    // quantity counts as 1, hence "×1".
    row("an item with only name and price",
        {{"items", json::array({{{"id", "i1"}, {"name", "Phở"}, {"price", 55000}}})}}, "item", "Phở 55000 ×1");
    // With both spellings present the `item_` keys win, for the name and the price alike: "Bún 1"
    // and not "Phở 2".
    row("item_name before name",
        {{"items",
          json::array({{{"id", "i1"}, {"item_name", "Bún"}, {"name", "Phở"}, {"item_price", 1}, {"price", 2}}})}},
        "item", "Bún 1 ×1");
    row("an items element not an object", {{"items", json::array({json::array()})}}, "item", "fails");
    // The two options each use one of the two spellings, so both `option_name` and `name` are seen
    // to work within one line.
    row("option names",
        {{"items", json::array({{{"id", "i1"},
                                 {"options", json::array({{{"option_name", "Ít đá"}}, {{"name", "Thêm sữa"}}})}}})}},
        "options", "Ít đá,Thêm sữa");
    // An id is stricter than an order number: a number is not turned into text but fails the read,
    // under either spelling of the key.
    row("option_id a number",
        {{"items", json::array({{{"id", "i1"}, {"options", json::array({{{"option_id", 3}}})}}})}}, "options", "fails");
    row("id of an option a number", {{"items", json::array({{{"id", "i1"}, {"options", json::array({{{"id", 3}}})}}})}},
        "options", "fails");
    row("price_delta 1.5",
        {{"items", json::array({{{"id", "i1"}, {"options", json::array({{{"price_delta", 1.5}}})}}})}}, "options",
        "fails");
  }
  // Lays the row's keys over the minimal order, reads it, turns the one field under test into text
  // and compares that. A row expecting "fails" is done once the read has thrown.
  void eachKeyIsReadByItsRule() {
    QFETCH(json, extra);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    json value = orderJson("o1");
    for (const auto& [key, entry] : extra.items()) {
      // A null entry takes the key out, so rows of this table cannot send a null; the nulls are
      // covered by the reading tests on raw text.
      if (entry.is_null()) {
        value.erase(key);
      } else {
        value[key] = entry;
      }
    }
    // Stays empty when the read throws a format error. An exception of another type is not caught
    // here and so still fails the test.
    std::optional<Order> order;
    try {
      order = Order::fromJson(value);
    } catch (const JsonFormatError&) {
    }
    if (expected == QLatin1String("fails")) {
      QVERIFY(!order);
      return;
    }
    QVERIFY(order);
    const auto optional = [](const std::optional<QString>& text) { return text.value_or(QStringLiteral("none")); };
    // A field name that matches none of the branches below leaves this empty. No row expects an
    // empty text, so a mistyped field fails instead of passing unnoticed.
    QString actual;
    if (field == QLatin1String("orderNumber")) actual = order->orderNumber;
    if (field == QLatin1String("tableNumber")) actual = optional(order->tableNumber);
    if (field == QLatin1String("customerName")) actual = optional(order->customerName);
    if (field == QLatin1String("customerPhone")) actual = optional(order->customerPhone);
    if (field == QLatin1String("totalAmount")) actual = QString::number(order->totalAmount);
    if (field == QLatin1String("subtotal")) actual = QString::number(order->subtotal);
    // -1 stands for a missing latitude; the row expects 10, so the two cannot be mixed up.
    if (field == QLatin1String("customerLat")) actual = QString::number(order->customerLat.value_or(-1));
    if (field == QLatin1String("createdAt")) {
      // Checks the offset itself before converting, because `toUTC` below would hide a value kept
      // in another zone.
      QCOMPARE(order->createdAt.offsetFromUtc(), 0);
      actual = order->createdAt.toUTC().time().toString(QStringLiteral("HH:mm"));
    }
    if (field == QLatin1String("status")) actual = order->status;
    if (field == QLatin1String("isPending"))
      actual = order->isPending() ? QStringLiteral("true") : QStringLiteral("false");
    if (field == QLatin1String("item")) {
      const OrderItem& item = order->items.at(0);
      actual = item.name + ' ' + QString::number(item.price) + QStringLiteral(" ×") + QString::number(item.quantity);
    }
    if (field == QLatin1String("options")) {
      QStringList names;
      for (const OrderItemOption& option : order->items.at(0).options) names.push_back(option.name);
      actual = names.join(',');
    }
    QCOMPARE(actual, expected);
  }

  // The status is the one thing passed to the copy. Lines, payment, time and number must come
  // through as they were, and the line's own status in particular must not follow the order's.
  void copyWithReplacesOnlyWhatItIsGiven() {
    const Order order = Order::fromJson({{"id", "o1"},
                                         {"order_number", 7},
                                         {"payment_status", "PAID"},
                                         {"created_at", "2025-03-01T08:15:00Z"},
                                         {"items", json::array({{{"id", "i1"}, {"status", "PREPARING"}}})}});
    const Order ready = order.copyWith(QStringLiteral("READY"));
    QCOMPARE(ready.status, QStringLiteral("READY"));
    QCOMPARE(ready.items, order.items);
    QCOMPARE(ready.paymentStatus, QStringLiteral("PAID"));
    QCOMPARE(ready.createdAt, order.createdAt);
    QCOMPARE(ready.orderNumber, QStringLiteral("7"));
    // With no argument nothing is replaced, so the copy equals its source.
    QCOMPARE(ready.copyWith(), ready);
    QCOMPARE(order.items[0].copyWith(QStringLiteral("READY")).status, QStringLiteral("READY"));
  }

  // Lists of orders are equal order for order, whether they share an order or hold equal copies.
  void orderListsCompareTheirOrders() {
    const Order order = Order::fromJson({{"id", "o1"}, {"created_at", "2025-03-01T08:15:00Z"}});
    const OrderList one{order};
    const OrderList copy{order};
    // Both lists were made from the same order value, yet each holds an order object of its own.
    // Their equality below can therefore not rest on shared storage and must compare contents.
    QVERIFY(!copy.sharesOrder(0, one, 0));
    QVERIFY(one == copy);
    QVERIFY(one == QList<Order>{order});
    // The iterators can be compared and subtracted, as algorithms on random access iterators
    // expect.
    QVERIFY(one.begin() < one.end());
    QCOMPARE(one.end() - one.begin(), 1);
    // The copy may share its storage with `one` until it is changed. `replace` must then detach
    // it, or the change would show in `one` as well.
    OrderList changed = one;
    changed.replace(0, order.copyWith(QStringLiteral("READY")));
    QVERIFY(!(changed == one));
    QVERIFY(!changed.isSharedWith(one));
    QCOMPARE(one.at(0).status, QStringLiteral("PENDING"));  // the original keeps its order
    changed.append(order);
    QVERIFY(!(changed == one));
    // `changed` holds the READY order and the appended original, so one is removed and what stays
    // equals the untouched list again.
    QCOMPARE(changed.removeIf([](const Order& held) { return held.status == QLatin1String("READY"); }), 1);
    QVERIFY(changed == one);
  }
};

namespace {

// What a reading gives: its orders, or the kind and text of its error.
using ReadingOutcome = std::variant<QList<Order>, QString>;

// Runs one way of reading and turns its result into something comparable. The exception type is
// put before the message, so two readings agree on failure only when kind and text both match.
// Other exceptions pass through and fail the test.
template <typename Read>
ReadingOutcome outcomeOf(Read read) {
  try {
    // The result may be either kind of order list. Copying it into a `QList` gives both readings
    // one type to compare.
    const auto orders = read();
    return QList<Order>(orders.begin(), orders.end());
  } catch (const JsonFormatError& error) {
    return QStringLiteral("JsonFormatError: ") + QString::fromUtf8(error.what());
  } catch (const platform::http::UndecodableBody& error) {
    return QStringLiteral("UndecodableBody: ") + QString::fromUtf8(error.what());
  }
}

// The library writes compact text with sorted keys, so equal JSON gives equal bytes. The tests
// that read a list again depend on that: an order nobody touched must have the same text in both
// bodies.
QByteArray textOf(const json& value) { return QByteArray::fromStdString(value.dump()); }

// A reply of three orders with lines and options; `change` alters its JSON first.
QByteArray threeOrders(const std::function<void(json&)>& change = {}) {
  // The orders have ids a, b and c with lines a1, b1 and c1, each line with one option, so a
  // change can sit several levels below the order it belongs to.
  json orders = json::array();
  for (const char* id : {"a", "b", "c"}) {
    json order = liveOrderJson(id, "PREPARING",
                               json::array({{{"id", std::string(id) + "1"},
                                             {"item_name", "Phở"},
                                             {"options", json::array({{{"option_name", "Ít hành"}}})}}}));
    order["total_amount"] = 55000;
    orders.push_back(std::move(order));
  }
  // Runs on the finished JSON, before it becomes bytes. The default is an empty function, which
  // tests false and leaves the orders as they are.
  if (change) change(orders);
  return textOf(orders);
}

}  // namespace

// An order list read from a reply's bytes, one order's text at a time, is what decoding the whole
// reply and reading that gives, error for error; and a reading beside the list it gave before
// takes the orders whose texts are as before instead of reading them again.
class OrderListReadingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The bodies are written as raw text because a JSON value could not hold what these rows are
  // about: repeated keys, escapes, "-0", digits beyond a double, broken endings.
  void readsAsTheDecodedReply_data() {
    QTest::addColumn<bool>("range");
    QTest::addColumn<QByteArray>("body");
    const std::string at = "\"created_at\":\"2025-03-01T08:15:00Z\"";
    // Wraps fields in a list of one order that already has its time. The fields follow that first
    // key directly, so each argument has to begin with a comma.
    const auto list = [&at](const std::string& fields) { return QByteArray::fromStdString("[{" + at + fields + "}]"); };
    QTest::newRow("orders with lines and options") << false << threeOrders();
    // The texts hold escaped quotes, brackets and a trailing backslash. A scan for the end of the
    // order's text must skip all of them, or it would cut the order in the middle of a string.
    QTest::newRow("escapes, quotes and braces in texts")
        << false << list(",\"id\":\"a\\\"}{\",\"note\":\"[{\\\"x\\\"}]\\\\\",\"customer_name\":\"\\t\\n\"");
    QTest::newRow("unicode escapes") << false << list(",\"id\":\"\\u00e9\\ud83d\\ude00\",\"customer_name\":\"Ph\\u1edf\"");
    QTest::newRow("objects nested in an order") << false << list(",\"id\":\"a\",\"extra\":{\"b\":[{\"c\":{}},[]]}");
    // Both the order and its line repeat `status`. The last one wins, so the order is PREPARING
    // and the line PENDING, even though the lines stand between the order's two statuses.
    QTest::newRow("a key twice: the last counts")
        << false
        << list(",\"id\":\"a\",\"status\":\"READY\",\"items\":[{\"id\":\"i\",\"status\":\"READY\",\"status\":\"PENDING\"}],"
                "\"status\":\"PREPARING\"");
    QTest::newRow("escapes in keys")
        << false
        << list(",\"\\u0069d\":\"a\",\"st\\u0061tus\":\"READY\",\"status\":\"PENDING\","
                "\"items\":[{\"id\":\"i\",\"item_n\\u0061me\":\"B\\u00fan\",\"options\":[{\"option_n\\u0061me\":\"x\"}]}]");
    // A null after a value is still the last word: the earlier "t" and "x" must be dropped, not
    // kept because null looks like nothing was sent.
    QTest::newRow("a key twice, null the last time")
        << false << list(",\"id\":\"a\",\"table_id\":\"t\",\"note\":\"x\",\"table_id\":null,\"note\":null");
    QTest::newRow("nulls where a field is optional")
        << false
        << list(",\"id\":\"a\",\"order_number\":null,\"table_number\":null,\"status\":null,\"total_amount\":null,"
                "\"is_remote\":null,\"customer_name\":null,\"customer_lat\":null,\"items\":[{\"id\":\"i\",\"quantity\":"
                "null,\"note\":null,\"options\":null}],\"subtotal\":null,\"zalo_verified_id\":null");
    // The largest and smallest signed 64-bit integers still fit an amount. The discount fits as
    // well once its fraction is dropped, and the order number, 2^64 - 1, must keep all its digits
    // as text.
    QTest::newRow("integers at the edges")
        << false
        << list(",\"id\":\"a\",\"total_amount\":9223372036854775807,\"shipping_fee\":-9223372036854775808,"
                "\"subtotal\":-0,\"discount_amount\":-9223372036854775808.9,\"order_number\":18446744073709551615,"
                "\"table_number\":-0");
    QTest::newRow("2^63 in an amount fails") << false << list(",\"id\":\"a\",\"total_amount\":9223372036854775808");
    // One below the smallest 64-bit integer. The library falls back to a double for it, a kind the
    // total does not take.
    QTest::newRow("-2^63 - 1 in an amount fails")
        << false << list(",\"id\":\"a\",\"total_amount\":-9223372036854775809");
    // As a double this rounds up to 2^63, which no longer fits. A range check has to refuse
    // exactly 2^63 and not just what is larger.
    QTest::newRow("2^63 truncated fails") << false << list(",\"id\":\"a\",\"subtotal\":9223372036854775807.5");
    // The subtotal lies exactly halfway between 1 and the next double, so it tests how the digits
    // are rounded; the longitude is a negative zero.
    QTest::newRow("decimals at the edges of a double")
        << false
        << list(",\"id\":\"a\",\"customer_lat\":0.1,\"customer_lng\":-0.0,"
                "\"subtotal\":1.00000000000000011102230246251565404236316680908203125,\"discount_amount\":-1.5");
    // Decoded, 12.50 is simply 12.5 and the keys of the object come out sorted as a, b. A reader
    // that copied the bytes of the reply as text would give something else.
    QTest::newRow("a decimal, a list and an object in their text form")
        << false << list(",\"id\":\"a\",\"order_number\":12.50,\"table_number\":{\"b\":[1],\"a\":true}");
    QTest::newRow("a list and true in their text form")
        << false << list(",\"id\":\"a\",\"order_number\":[1,\"x\"],\"table_number\":true");
    QTest::newRow("a wrong kind after a decimal text form")
        << false << list(",\"id\":\"a\",\"order_number\":1.5,\"is_remote\":\"yes\"");
    // After 16383 letters the next character takes three bytes in UTF-8, so it starts below 16384
    // and ends above it. It must not be split there.
    QTest::newRow("a name past the bound, escaped")
        << false << list(",\"id\":\"a\",\"customer_name\":\"" + std::string(16 * 1024 - 1, 'a') + "\\u1edf\\u00e9\"");
    QTest::newRow("times with fractions and offsets")
        << false
        << QByteArray::fromStdString("[{\"id\":\"a\",\"created_at\":\"2025-03-01T08:15:00.250+07:00\"},"
                                     "{\"id\":\"b\",\"created_at\":\"2025-03-01 08:15Z\"},"
                                     "{\"id\":\"c\",\"created_at\":\"2025-03-01T08:15:00.123456789Z\"}]");
    QTest::newRow("a time that is none") << false << QByteArray("[{\"id\":\"a\",\"created_at\":\"2025-03-01T08:15:60Z\"}]");
    // An exponent makes the number floating point, which the total refuses. In the latitude of the
    // next row the same notation is fine and 1.05e1 is 10.5.
    QTest::newRow("an exponent in an amount fails") << false << list(",\"id\":\"a\",\"total_amount\":1e3");
    QTest::newRow("an exponent in a latitude") << false << list(",\"id\":\"a\",\"customer_lat\":1.05e1");
    // 1e400 overflows a double, which the JSON library reports as a parse failure. It therefore
    // concerns the whole body and not just the subtotal.
    QTest::newRow("a number beyond a double") << false << list(",\"id\":\"a\",\"subtotal\":1e400");
    QTest::newRow("nested past the bound")
        << false << list(",\"id\":\"a\",\"x\":" + std::string(200, '[') + std::string(200, ']'));
    // The byte 0xFF does not occur in valid UTF-8, so the body is not valid JSON text even though
    // its structure is.
    QTest::newRow("bytes that are not UTF-8 in a name") << false << list(",\"id\":\"a\",\"customer_name\":\"Ph\xff\"");
    // A list is read whole or not at all: the first order is good, but the second lacks its time
    // and its error is the outcome.
    QTest::newRow("a good order, then one without its time")
        << false << QByteArray::fromStdString("[{" + at + ",\"id\":\"a\"},{\"id\":\"b\"}]");
    // The bad id comes first in the text, but decoding the whole reply would stumble over the
    // stray x before any order was read. A reader that goes order by order must still report the
    // broken JSON and not the id.
    QTest::newRow("a bad order, then no JSON: not a list")
        << false << QByteArray::fromStdString("[{\"id\":5},{" + at + ",\"id\":\"b\"} x]");
    QTest::newRow("trailing garbage: not a list") << false << threeOrders() + " x";
    QTest::newRow("an item not an object") << false << QByteArray("[5]");
    QTest::newRow("an object") << false << QByteArray("{\"orders\":[]}");
    QTest::newRow("null") << false << QByteArray("null");
    QTest::newRow("nothing") << false << QByteArray(" ");
    QTest::newRow("range: its orders") << true << "{\"orders\":" + threeOrders() + "}";
    // The first `orders` holds a 5 that would fail the read. Because the last key counts, its
    // error must not surface and the three orders are the result.
    QTest::newRow("range: the last orders key") << true << "{\"orders\":[5],\"orders\":" + threeOrders() + "}";
    QTest::newRow("range: orders null") << true << QByteArray("{\"orders\":null}");
    QTest::newRow("range: a bad order") << true << QByteArray("{\"orders\":[{\"id\":\"x\"}]}");
    QTest::newRow("range: trailing garbage") << true << QByteArray("{\"orders\":[]}]");
    QTest::newRow("range: a list") << true << threeOrders();
  }
  void readsAsTheDecodedReply() {
    QFETCH(bool, range);
    QFETCH(QByteArray, body);
    // The reference: decode the whole body, then read the orders from the JSON value. The reading
    // from bytes below has to match it, in orders as well as in errors.
    const ReadingOutcome expected = outcomeOf([&] {
      const json decoded = platform::http::decodeBody(body);
      return range ? parseOrdersInRangeReply(decoded) : parseActiveOrdersReply(decoded);
    });
    const ReadingOutcome actual = outcomeOf([&] {
      if (range) return readOrdersInRangeReply(body);
      const OrderList orders = readActiveOrdersReply(body);
      return QList<Order>(orders.begin(), orders.end());
    });
    // When the reference fails the other reading must fail too, with the same kind and message.
    if (const auto* error = std::get_if<QString>(&expected)) {
      QVERIFY(std::holds_alternative<QString>(actual));
      QCOMPARE(std::get<QString>(actual), *error);
    } else {
      // Shows the text of the unexpected error; asking the variant for its orders would only
      // report a wrong alternative.
      if (const auto* error = std::get_if<QString>(&actual)) QFAIL(qPrintable(*error));
      QVERIFY(std::get<QList<Order>>(actual) == std::get<QList<Order>>(expected));
      // Keeps a row from passing because both readings found nothing: a list body that is not
      // blank and reads without error must give orders.
      if (!range && !body.trimmed().isEmpty()) QVERIFY(!std::get<QList<Order>>(actual).isEmpty());
    }
  }

  // Per order after the reading again: the place of the held order it is, or -1 when read anew.
  void aReadingAgainTakesTheOrdersWhoseTextsAreAsBefore_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("eventChangedB");  // the held "b" was changed since it was read
    QTest::addColumn<QList<int>>("heldPlaces");
    QTest::newRow("the same text") << threeOrders() << false << QList<int>{0, 1, 2};
    // The change lies in an option of b's line. The whole text of an order counts, so b is read
    // anew while a and c are taken over.
    QTest::newRow("an option's name deep in b") << threeOrders([](json& orders) {
      orders[1]["items"][0]["options"][0]["option_name"] = "Nhiều hành";
    }) << false << QList<int>{0, -1, 2};
    // The reply repeats b word for word, but the held b no longer is what that text said. Taking
    // it over would bring the event's change into a list that should show the reply.
    QTest::newRow("b changed by an event since") << threeOrders() << true << QList<int>{0, -1, 2};
    // Removing a and swapping the rest leaves c, b. They are found by their text and not by their
    // place, so c is the held order 2 and b the held order 1.
    QTest::newRow("in another order, one gone") << threeOrders([](json& orders) {
      orders.erase(0);
      std::swap(orders[0], orders[1]);
    }) << false << QList<int>{2, 1};
    // The newline stands after the list and belongs to no order's text, so all three are taken
    // over.
    QTest::newRow("white space alone differs") << threeOrders() + "\n" << false << QList<int>{0, 1, 2};
  }
  void aReadingAgainTakesTheOrdersWhoseTextsAreAsBefore() {
    QFETCH(QByteArray, body);
    QFETCH(bool, eventChangedB);
    QFETCH(QList<int>, heldPlaces);
    OrderList held = readActiveOrdersReply(threeOrders());
    // Does what a store event does to the live list: it puts a changed copy in b's place.
    if (eventChangedB) held.replace(1, held.at(1).copyWith(QStringLiteral("READY")));
    const OrderList again = readActiveOrdersReply(body, held);
    // Taking orders over must not show in the values: the result equals a full decode of the same
    // body.
    QVERIFY(again == parseActiveOrdersReply(json::parse(body.begin(), body.end())));
    QCOMPARE(again.size(), heldPlaces.size());
    for (qsizetype i = 0; i < again.size(); ++i) {
      const int place = heldPlaces.at(i);
      // Compares addresses, because an order read anew could equal a held one in value. A place of
      // -1 demands that the order is none of the held objects.
      const bool shared = std::any_of(held.begin(), held.end(), [&](const Order& h) { return &h == &again.at(i); });
      QVERIFY2(place < 0 ? !shared : again.sharesOrder(i, held, place), qPrintable(again.at(i).id));
    }
    // What was read anew is taken the time after.
    const OrderList third = readActiveOrdersReply(body, again);
    // The second result must carry what it takes to be reused in turn, for the orders read anew as
    // well as for those taken over. Otherwise one change would cost a full read each time after.
    for (qsizetype i = 0; i < third.size(); ++i) QVERIFY(third.sharesOrder(i, again, i));
  }
};

// The reason and note of a cancellation, and what is sent for them.
class CancelOrderChoiceTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The length is that of the trimmed note in code points. An empty `body` means that the row does
  // not check what would be sent.
  void theNoteIsCheckedTrimmedAndInCodePoints_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("needsNote");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("body");
    // The codes go through the table as plain integers and are cast back to the enum in the test.
    const auto other = static_cast<int>(OrderCancelReasonCode::other);
    const auto stock = static_cast<int>(OrderCancelReasonCode::outOfStock);
    // Three blanks trim to nothing. The reason "other" demands a note, so the choice is not valid,
    // and the body leaves out `reason` instead of sending an empty text.
    QTest::newRow("other, blank") << other << "   " << 0 << true << false << R"({"reason_code":"OTHER"})";
    // Trimmed, the note has 7 characters including the space inside it. The body's keys are in
    // sorted order, as the library writes them.
    QTest::newRow("other, a note") << other << " hết gas " << 7 << false << true
                                   << R"({"reason":"hết gas","reason_code":"OTHER"})";
    QTest::newRow("out of stock, no note") << stock << "" << 0 << false << true << R"({"reason_code":"OUT_OF_STOCK"})";
    // Each emoji takes two UTF-16 units, so the text has 600 units plus the blank. Counted trimmed
    // and in code points it is 300 and still valid, where `QString::size` would have said 601.
    QTest::newRow("300 emoji") << stock << QString(" ") + QString("😀").repeated(300) << 300 << false << true
                               << QString();
    // One character more than the valid 300, in plain letters, marks the other side of the limit.
    QTest::newRow("301 characters") << stock << QString("a").repeated(301) << 301 << false << false << QString();
  }
  void theNoteIsCheckedTrimmedAndInCodePoints() {
    QFETCH(int, code);
    QFETCH(QString, note);
    QFETCH(int, length);
    QFETCH(bool, needsNote);
    QFETCH(bool, valid);
    QFETCH(QString, body);
    const CancelOrderChoice choice{static_cast<OrderCancelReasonCode>(code), note};
    QCOMPARE(choice.noteLength(), length);
    QCOMPARE(choice.needsNote(), needsNote);
    QCOMPARE(choice.isValid(), valid);
    // Ties the limit to its constant, so the two rows around 300 also fail if the constant moves
    // without them.
    QCOMPARE(choice.isNoteTooLong(), length > cancelNoteMaxLength);
    if (!body.isEmpty()) QCOMPARE(QString::fromStdString(choice.toJson().dump()), body);
  }

  // The reasons are listed by hand, in the same order as the expected codes. A reason added to the
  // enum is not covered until it is added to both lists.
  void everyReasonHasItsWireCode() {
    QStringList codes;
    for (const auto code :
         {OrderCancelReasonCode::outOfStock, OrderCancelReasonCode::customerRequest, OrderCancelReasonCode::wrongOrder,
          OrderCancelReasonCode::storeClosed, OrderCancelReasonCode::other}) {
      codes.push_back(cancelReasonWireCode(code));
    }
    QCOMPARE(codes, (QStringList{"OUT_OF_STOCK", "CUSTOMER_REQUEST", "WRONG_ORDER", "STORE_CLOSED", "OTHER"}));
  }
};

// The order lists on the stand-in: their paths and queries, and their replies' shapes.
class OrdersRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void activeOrdersAreTheStoresOpenOnes() {
    const OrderList orders =
        runTask(fx->container->read(ordersRepositoryProvider)->fetchActiveOrders(QStringLiteral("store-demo")));
    // Without this the loop would pass on an empty list and prove nothing.
    QVERIFY(!orders.isEmpty());
    for (const Order& order : orders) {
      QVERIFY(order.status != QLatin1String("COMPLETED") && order.status != QLatin1String("CANCELLED"));
    }
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/stores/store-demo/orders/pending"));
  }

  // The key of the range provider: from before the first bar, to up to a second one; each is sent
  // only when not empty.
  void theRangeKeyGivesTheQuery_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("query");
    QTest::newRow("both") << "2025-03-01|2025-03-31"
                          << "from=2025-03-01&to=2025-03-31";
    QTest::newRow("only to") << "|2025-03-31"
                             << "to=2025-03-31";
    QTest::newRow("neither") << "|"
                             << "";
    // Without a bar the whole key is the start date and no end is sent.
    QTest::newRow("no bar") << "2025-03-01"
                            << "from=2025-03-01";
    // What follows a second bar is dropped and does not end up in the `to` date.
    QTest::newRow("a third part") << "2025-03-01|2025-03-02|x"
                                  << "from=2025-03-01&to=2025-03-02";
  }
  // Goes through the provider rather than the repository, so it covers splitting the key as well
  // as building the query.
  void theRangeKeyGivesTheQuery() {
    QFETCH(QString, key);
    QFETCH(QString, query);
    // The queued reply is found by the path alone; the query is what the test reads from the
    // request afterwards.
    fx->service().queueReplies("GET", QStringLiteral("/stores/store-demo/orders"),
                               {Reply::json({{"orders", json::array({orderJson("r1")})}})});
    const QList<Order> orders = runTask(fx->container->future(ordersInRangeProvider(key)));
    QCOMPARE(idsOf(orders), QStringList{QStringLiteral("r1")});
    const auto sent = fx->service().requestsTo("GET", QStringLiteral("/stores/store-demo/orders"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].query.toString(), query);
  }

  void theStandInAnswersTodaysRange() {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QList<Order> orders = runTask(fx->container->future(ordersInRangeProvider(today + '|' + today)));
    QVERIFY(!orders.isEmpty());
  }

  // The two requests have different shapes: the active orders are a bare list, a range is an
  // object with an `orders` key. Each given the other's shape must fail.
  void replyShapes_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: fails
    QTest::newRow("active: a list") << true << json{orderJson("a1"), orderJson("a2")} << 2;
    QTest::newRow("active: an object") << true << json{{"orders", json::array()}} << -1;
    // One element that is no order fails the whole list; it is not skipped to save the rest.
    QTest::newRow("active: an element not an object") << true << json{orderJson("a1"), 5} << -1;
    // A missing `orders` key reads as an empty range and not as an error.
    QTest::newRow("range: no orders key") << false << json::object() << 0;
    QTest::newRow("range: a list") << false << json::array({orderJson("a1")}) << -1;
    QTest::newRow("range: a bad order") << false << json{{"orders", json::array({json{{"id", "x"}}})}} << -1;
  }
  void replyShapes() {
    QFETCH(bool, active);
    QFETCH(json, reply);
    QFETCH(int, count);
    const QString path =
        active ? QStringLiteral("/stores/store-demo/orders/pending") : QStringLiteral("/stores/store-demo/orders");
    fx->service().queueReplies("GET", path, {Reply::json(reply)});
    const std::shared_ptr<OrdersRepository> repository = fx->container->read(ordersRepositoryProvider);
    verifyListCount(
        [&]() -> QList<Order> {
          // Both fetches are brought to one list type so that a single check counts them. They run
          // inside the function passed to it, where a throw counts as the expected failure for -1.
          if (!active) return runTask(repository->fetchOrdersInRange(QStringLiteral("store-demo"), QString(), QString()));
          const OrderList orders = runTask(repository->fetchActiveOrders(QStringLiteral("store-demo")));
          return {orders.begin(), orders.end()};
        },
        count);
  }
};

// A list reply that cannot be decoded fails the fetch as the client fails any such reply.
class OrderListBadReplyTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void anUndecodableListIsTheClientsBadReply_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("active: nested too deep") << true << QByteArray(300, '[') + QByteArray(300, ']');
    // The first order is good and the number that cannot be held sits in a key no order reads. The
    // body still counts as undecodable.
    QTest::newRow("active: a number beyond a double after an order")
        << true << QByteArray("[{\"id\":\"a\",\"created_at\":\"2025-03-01T08:15:00Z\"},{\"x\":-1e999}]");
    QTest::newRow("range: a number beyond a double") << false << QByteArray("{\"orders\":[{\"x\":1e400}]}");
  }
  // Sends the same broken body twice, once to the plain client and once to the repository, and
  // requires the repository's error to be the client's.
  void anUndecodableListIsTheClientsBadReply() {
    QFETCH(bool, active);
    QFETCH(QByteArray, body);
    const QString path =
        active ? QStringLiteral("/stores/store-demo/orders/pending") : QStringLiteral("/stores/store-demo/orders");
    Reply reply;
    // The bytes are set directly, because a JSON value has no way to hold a number such as 1e400.
    // The content type then has to be given by hand.
    reply.body = body;
    reply.withHeader("Content-Type", "application/json");
    // Two replies, since the client's own request and the repository's each use up one.
    fx->service().queueReplies("GET", path, {reply, reply});
    const std::optional<platform::http::HttpError> decoded = failureOf(fx->container->read(apiClientProvider)->get(path));
    const std::shared_ptr<OrdersRepository> repository = fx->container->read(ordersRepositoryProvider);
    const std::optional<platform::http::HttpError> read =
        active ? failureOf(repository->fetchActiveOrders(QStringLiteral("store-demo")))
               : failureOf(repository->fetchOrdersInRange(QStringLiteral("store-demo"), QString(), QString()));
    QVERIFY(decoded && read);
    QCOMPARE(read->type(), platform::http::HttpErrorType::badReply);
    QCOMPARE(read->message(), decoded->message());
    // The request itself went well; the failure is in the body. The error therefore keeps the
    // status 200 of the reply that carried it.
    QCOMPARE(read->status(), 200);
  }
};

// One order and the writes, each one request on the stand-in with the path and body of its own.
class OrderWritesTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

  std::shared_ptr<OrdersRepository> repository() { return fx->container->read(ordersRepositoryProvider); }

 private Q_SLOTS:
  // An id is data and not a piece of path. The slash and the question mark in "a/b?c" are sent as
  // %2F and %3F, or the one would add a segment and the other start a query.
  void oneOrderIsFetchedAndAnIdStaysOneSegment() {
    const Order order = runTask(repository()->fetchOrder(QStringLiteral("order-1042")));
    QCOMPARE(order.orderNumber, QStringLiteral("1042"));
    fx->service().queueReplies("GET", QStringLiteral("/orders/a%2Fb%3Fc"), {Reply::json(orderJson("a/b?c"))});
    QCOMPARE(runTask(repository()->fetchOrder(QStringLiteral("a/b?c"))).id, QStringLiteral("a/b?c"));
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/orders/a%2Fb%3Fc"));
    // A list where one order is expected passes decoding and fails in the read, so the caller sees
    // a format error and not an HTTP one.
    fx->service().queueReplies("GET", QStringLiteral("/orders/x"), {Reply::json(json::array())});
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, runTask(repository()->fetchOrder(QStringLiteral("x"))));
  }

  // A long order is read away from the window: all of its lines arrive, and a bad line fails the
  // read with the same format error as in a short order.
  void aLongOrderIsReadWhole_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("badLast");
    QTest::newRow("3000 lines") << 3000 << false;
    QTest::newRow("3000 lines, the last without an id") << 3000 << true;
    // The short counterpart of the row above: both must fail with the same error type, however
    // many lines there are.
    QTest::newRow("3 lines, the last without an id") << 3 << true;
  }
  void aLongOrderIsReadWhole() {
    QFETCH(int, lines);
    QFETCH(bool, badLast);
    json order = orderJson("long");
    order["items"] = json::array();
    for (int i = 0; i < lines; ++i) {
      order["items"].push_back({{"id", "l" + std::to_string(i)}, {"item_name", "Trà"}, {"item_price", 10000}});
    }
    // The fault is in the last line, so the read fails only if it gets to the end of the order.
    if (badLast) order["items"].back().erase("id");
    fx->service().queueReplies("GET", QStringLiteral("/orders/long"), {Reply::json(order)});
    if (badLast) {
      QVERIFY_THROWS_EXCEPTION(JsonFormatError, runTask(repository()->fetchOrder(QStringLiteral("long"))));
      return;
    }
    const Order read = runTask(repository()->fetchOrder(QStringLiteral("long")));
    QCOMPARE(read.items.size(), lines);
    // With 3000 lines the last id is "l2999", which shows that the lines kept their order and none
    // was cut off.
    QCOMPARE(read.items.last().id, QStringLiteral("l%1").arg(lines - 1));
  }

  // The body is compared as text, so a row also fails when a key is sent that it does not list.
  void eachWriteSendsItsBody_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::newRow("cancel, blank note") << "cancel-blank"
                                        << "/orders/order-1042/cancel"
                                        << R"({"reason_code":"WRONG_ORDER"})";
    QTest::newRow("cancel, a note") << "cancel-note"
                                    << "/orders/order-1042/cancel"
                                    << R"({"reason":"khách đổi ý","reason_code":"CUSTOMER_REQUEST"})";
    QTest::newRow("order status") << "status"
                                  << "/orders/order-1042/status"
                                  << R"({"status":"PREPARING"})";
    // A line is addressed by its own id on its own path; the order it belongs to is not part of
    // the request.
    QTest::newRow("line status") << "item"
                                 << "/order-items/item-1042-1/status"
                                 << R"({"status":"READY"})";
  }
  void eachWriteSendsItsBody() {
    QFETCH(QString, write);
    QFETCH(QString, path);
    QFETCH(QString, body);
    const std::shared_ptr<OrdersRepository> orders = repository();
    const QString id = QStringLiteral("order-1042");
    if (write == QLatin1String("cancel-blank")) {
      runTask(orders->cancelOrder(id, {OrderCancelReasonCode::wrongOrder, QStringLiteral("  ")}));
    } else if (write == QLatin1String("cancel-note")) {
      runTask(orders->cancelOrder(id, {OrderCancelReasonCode::customerRequest, QStringLiteral(" khách đổi ý ")}));
    } else if (write == QLatin1String("status")) {
      runTask(orders->updateOrderStatus(id, QStringLiteral("PREPARING")));
    } else {
      runTask(orders->updateOrderItemStatus(QStringLiteral("item-1042-1"), QStringLiteral("READY")));
    }
    const devservice::Request& sent = fx->service().requests().last();
    QCOMPARE(sent.path, path);
    // Parsing and writing again evens out white space and key order, so the comparison is about
    // content alone.
    QCOMPARE(QString::fromStdString(json::parse(sent.body.toStdString()).dump()), body);
    QVERIFY(!sent.body.contains("client_request_id"));
  }

  void eachChangeIsFollowedByItsStoreEvent() {
    QWebSocket client;
    QSignalSpy messages(&client, &QWebSocket::textMessageReceived);
    QNetworkRequest request(fx->standIn.wsUrl(QStringLiteral("/ws/store-demo")));
    request.setRawHeader("Authorization", "Bearer " + fx->standIn.issueToken().toUtf8());
    client.open(request);
    // The service must have the socket and the client must be connected before the first write; an
    // event sent earlier would have no one to reach and the count below would come up short.
    QVERIFY(fx->standIn.waitForSocket(QStringLiteral("/ws/store-demo")));
    QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);

    const std::shared_ptr<OrdersRepository> orders = repository();
    runTask(orders->updateOrderStatus(QStringLiteral("order-1042"), QStringLiteral("PREPARING")));
    runTask(orders->updateOrderStatus(QStringLiteral("order-1042"), QStringLiteral("COMPLETED")));
    runTask(orders->updateOrderItemStatus(QStringLiteral("item-1041-1"), QStringLiteral("READY")));
    runTask(orders->cancelOrder(QStringLiteral("order-1041"), {OrderCancelReasonCode::storeClosed, QString()}));
    devservice::addStoreOrder(fx->service(), liveOrderJson("o9", "PENDING", json::array()));
    QVERIFY(devservice::setOrderPaymentStatus(fx->service(), QStringLiteral("o9"), QStringLiteral("PAID")));
    // Moving to PREPARING names the status of the lines as well, while completing the order sends
    // no `item_status`. The live list treats that missing key as a reason to load again.
    const QStringList expected{
        R"({"item_status":"PREPARING","order_id":"order-1042","status":"PREPARING","type":"ORDER_STATUS_UPDATED"})",
        R"({"order_id":"order-1042","status":"COMPLETED","type":"ORDER_STATUS_UPDATED"})",
        R"({"order_id":"order-1041","order_item_id":"item-1041-1","status":"READY","type":"ORDER_ITEM_STATUS_UPDATED"})",
        R"({"order_id":"order-1041","type":"ORDER_CANCELLED"})",
        R"({"order_id":"o9","type":"NEW_ORDER"})",
        R"({"order_id":"o9","payment_status":"PAID","type":"PAYMENT_STATUS_UPDATED"})"};
    // The events arrive through the event loop after the writes have returned, so the test waits
    // for their number before it compares them one by one.
    QTRY_COMPARE(messages.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
      QCOMPARE(QString::fromStdString(json::parse(messages.at(i).first().toString().toStdString()).dump()),
               expected[i]);
    }
    // Reads the order back: the cancellation kept its reason code, and the line set to READY
    // before it was left at that.
    const Order cancelled = runTask(orders->fetchOrder(QStringLiteral("order-1041")));
    QCOMPARE(cancelled.cancelReasonCode, QStringLiteral("STORE_CLOSED"));
    QCOMPARE(cancelled.items[0].status, QStringLiteral("READY"));
  }

  void anErrorReplyReachesTheCaller() {
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError, runTask(repository()->updateOrderStatus(
                                                            QStringLiteral("missing"), QStringLiteral("READY"))));
  }
};

// The range provider without a staff member or a store, and the retry of a failed range.
class OrdersInRangeTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT
  const QString rangePath = QStringLiteral("/stores/store-demo/orders");

 private Q_SLOTS:
  // Two cases that look alike but end differently: without a staff member the range is an empty
  // list, with a staff member who has no store it is an error. Neither may send a request.
  void noStaffIsEmptyAndNoStoreIsTheNoStoreError() {
    fx->setCurrentStaff(std::nullopt);
    QCOMPARE(runTask(fx->container->future(ordersInRangeProvider(QStringLiteral("|")))), QList<Order>{});
    Staff staff = corvel::test::SignedInStandIn::demoStaff();
    staff.storeId.reset();
    fx->setCurrentStaff(staff);
    // A failed provider can set a timer to build itself again. On a clock the test does not
    // advance, such a timer does not fire and the error stays to be looked at.
    platform::VirtualScheduler scheduler;
    fx->container->setScheduler(scheduler);
    auto subscription =
        fx->container->listen(ordersInRangeProvider(QStringLiteral("|")), [](const auto&, const auto&) {});
    QTRY_VERIFY(fx->container->read(ordersInRangeProvider(QStringLiteral("|"))).hasError());
    // The state holds its error as an exception pointer, so it is thrown again to check its type.
    QVERIFY_THROWS_EXCEPTION(
        NoStoreJoinedException,
        std::rethrow_exception(fx->container->read(ordersInRangeProvider(QStringLiteral("|"))).error()));
    QVERIFY(fx->service().requests().isEmpty());
  }

  // Follows a range that keeps failing through its five retries, then checks that the sixth
  // failure is final.
  void aFailedRangeIsBuiltAgainThenIsTheError() {
    platform::VirtualScheduler scheduler;
    fx->container->setScheduler(scheduler);
    const auto failure = Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"));
    // Six failures: the first try and five retries.
    fx->service().queueReplies("GET", rangePath, QList<Reply>(6, failure));
    const auto range = ordersInRangeProvider(QStringLiteral("|"));
    auto subscription = fx->container->listen(range, [](const auto&, const auto&) {});
    const auto sent = [this] { return fx->service().requestsTo("GET", rangePath).size(); };
    // The wait doubles from 200 ms to 3200 ms, 6.2 seconds in all, which the virtual clock passes
    // at once.
    for (const int delay : {200, 400, 800, 1600, 3200}) {
      QTRY_COMPARE(scheduler.pendingTimers(), 1);  // the last try failed: its retry is set
      // Between two tries the state is both at once: it still counts as loading, and it already
      // shows the last error.
      QVERIFY(fx->container->read(range).isLoading());
      QVERIFY(fx->container->read(range).hasError());
      const qsizetype before = sent();
      // Stops one millisecond short and lets the event loop run, so a retry that came too early
      // would have been sent by the check.
      scheduler.advance(std::chrono::milliseconds(delay - 1));
      QCoreApplication::processEvents();
      QCOMPARE(sent(), before);
      // The last millisecond makes the wait complete, and exactly one request follows.
      scheduler.advance(std::chrono::milliseconds(1));
      QTRY_COMPARE(sent(), before + 1);
    }
    QTRY_VERIFY(fx->container->read(range).isSettled());
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError, std::rethrow_exception(fx->container->read(range).error()));
    QCOMPARE(sent(), 6);
  }

  void aRetryThatSucceedsGivesTheOrdersAndAMalformedReplyFailsAtOnce() {
    platform::VirtualScheduler scheduler;
    fx->container->setScheduler(scheduler);
    const auto failure = Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"));
    // The replies are used in turn: two failures, then the orders, then a bare list for the
    // refresh, which is the wrong shape for a range.
    fx->service().queueReplies(
        "GET", rangePath,
        {failure, failure, Reply::json({{"orders", json::array({orderJson("r1")})}}), Reply::json(json::array())});
    const auto range = ordersInRangeProvider(QStringLiteral("|"));
    auto subscription = fx->container->listen(range, [](const auto&, const auto&) {});
    QTRY_COMPARE(scheduler.pendingTimers(), 1);
    // The waits are those of the schedule above, 200 ms and then 400 ms; the third try brings the
    // orders and ends the retries.
    scheduler.advance(std::chrono::milliseconds(200));
    QTRY_COMPARE(scheduler.pendingTimers(), 1);
    QCOMPARE(fx->service().requestsTo("GET", rangePath).size(), 2);
    scheduler.advance(std::chrono::milliseconds(400));
    QTRY_VERIFY(fx->container->read(range).isData());
    QCOMPARE(idsOf(fx->container->read(range).value()), QStringList{QStringLiteral("r1")});

    fx->container->refresh(range);
    QTRY_VERIFY(fx->container->read(range).isSettled() && fx->container->read(range).hasError());
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, std::rethrow_exception(fx->container->read(range).error()));
    // No retry is set after a malformed reply. Unlike the refused requests before it, a format
    // error settles the state at the first try.
    QCOMPARE(scheduler.pendingTimers(), 0);
  }
};

namespace {

// Loads of the live list that a test answers by hand; each keeps the list it was given.
struct HandLoads {
  // What the notifier passed to each load, in the order the loads began.
  QList<OrderList> given;
  // One open answer per load at the same index, so `answers[1]` ends the load that was given
  // `given[1]`.
  QList<platform::Completer<OrderList>> answers;
};

// Notes the call, then waits until the test sets a value. The parameters are taken by value
// because a coroutine keeps its own copies while it is suspended, whereas a reference could
// outlive what it refers to.
QCoro::Task<OrderList> handLoad(std::shared_ptr<HandLoads> loads, OrderList held) {
  loads->given.append(held);
  const platform::Completer<OrderList> answer;
  // The list gets a copy of the completer while the coroutine waits on its own. The copies share
  // one result, so a value set through the list wakes the coroutine.
  loads->answers.append(answer);
  co_return co_await answer.wait();
}

}  // namespace

// The live order list: empty without a staff member, loaded again when the socket connects, and
// kept through a reload that fails.
class LiveOrdersTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT
  const QString pendingPath = QStringLiteral("/stores/store-demo/orders/pending");

  // Requests are counted on the service's side, so a reload shows here even if it leaves the list
  // as it was.
  int pendingRequests() const { return fx->service().requestsTo("GET", pendingPath).size(); }
  // Sets the connection state directly in its provider; no socket takes part in these tests.
  void setSocket(WsConnectionState state) { fx->container->notifier(storeSocketStateProvider).set(state); }

 private Q_SLOTS:
  void emptyAndQuietWithoutAStaffMember() {
    fx->setCurrentStaff(std::nullopt);
    QCOMPARE(runTask(fx->container->future(liveOrdersProvider)), QList<Order>{});
    QCOMPARE(pendingRequests(), 0);
  }

  void theStoresListReloadsWhenTheSocketConnects() {
    QList<platform::AsyncValue<OrderList>> states;
    auto subscription = fx->container->listen(
        liveOrdersProvider,
        [&states](const auto&, const platform::AsyncValue<OrderList>& next) { states.push_back(next); });
    // Runs the first load to its end, so that the request counted next is the only one so far and
    // the coming reload has a list to keep.
    const OrderList first = runTask(fx->container->future(liveOrdersProvider));
    QVERIFY(!first.isEmpty());
    QCOMPARE(pendingRequests(), 1);

    fx->service().queueReplies("GET", pendingPath, {Reply::json(json::array({orderJson("fresh")}))});
    // Drops the states of the first load, since the check further down is about the reload alone.
    states.clear();
    // The reload hangs on the change to connected, so the state has to be something else first.
    setSocket(WsConnectionState::connecting);
    setSocket(WsConnectionState::connected);
    QTRY_COMPARE(pendingRequests(), 2);
    QTRY_VERIFY(!states.isEmpty() && states.last().isData());
    QCOMPARE(idsOf(states.last().value()), QStringList{QStringLiteral("fresh")});
    // No state of the reload went without a list.
    for (const auto& state : states) QVERIFY(state.hasValue());

    // Connected again without another state between: nothing.
    setSocket(WsConnectionState::connected);
    // Gives a wrongly started reload the chance to send its request before the count is compared.
    QCoreApplication::processEvents();
    QCOMPARE(pendingRequests(), 2);
  }

  // The socket connecting while the first load runs: the reload waits for that load and starts
  // from its list, so the orders it brings back as they were are not read again, and the first
  // load's older list never lands after the reload's.
  void aConnectDuringTheFirstLoadReloadsFromItsList() {
    auto loads = std::make_shared<HandLoads>();
    // A container of its own, whose notifier loads through `handLoad`. The test can then hold the
    // first load open for as long as it likes.
    platform::ProviderContainer container({liveOrdersProvider.overrideWith([loads] {
      return std::make_unique<LiveOrdersNotifier>(
          [loads](platform::Ref, OrderList held) { return handLoad(loads, std::move(held)); });
    })});
    auto subscription = container.listen(liveOrdersProvider, [](const auto&, const auto&) {});
    QTRY_COMPARE(loads->answers.size(), 1);
    container.notifier(storeSocketStateProvider).set(WsConnectionState::connecting);
    container.notifier(storeSocketStateProvider).set(WsConnectionState::connected);
    // A few turns of the event loop in which a second load could start. It must not, while the
    // first is unanswered.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCOMPARE(loads->answers.size(), 1);

    const OrderList first{Order::fromJson(orderJson("a"))};
    loads->answers[0].setValue(first);
    QTRY_COMPARE(loads->answers.size(), 2);
    // Not just an equal list but the same storage: the reload got what the first load had just
    // brought.
    QVERIFY(loads->given[1].isSharedWith(first));
    // The lists differ, a and then b, so the final check shows that the reload's answer is the one
    // that stays.
    loads->answers[1].setValue(OrderList{Order::fromJson(orderJson("b"))});
    QTRY_VERIFY(container.read(liveOrdersProvider).isData() &&
                idsOf(container.read(liveOrdersProvider).value()) == QStringList{QStringLiteral("b")});
  }

  void aFailedReloadKeepsTheList() {
    const OrderList first = runTask(fx->container->future(liveOrdersProvider));
    fx->service().queueReplies("GET", pendingPath,
                               {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"))});
    // The task ends without throwing although its request was refused. A failed reload does not
    // reach its caller as long as there is a list to keep.
    runTask(fx->container->notifier(liveOrdersProvider).reloadLiveOrders());
    const platform::AsyncValue<OrderList> state = fx->container->read(liveOrdersProvider);
    // The state is plain data and not an old list with an error beside it.
    QVERIFY(state.isData());
    QCOMPARE(state.value(), first);
  }

  void aFailedReloadWithoutAListIsTheError() {
    // One refusal for the first load and one for the reload. With no list held there is nothing to
    // fall back on, so the error remains.
    fx->service().queueReplies("GET", pendingPath,
                               {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no")),
                                Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"))});
    auto subscription = fx->container->listen(liveOrdersProvider, [](const auto&, const auto&) {});
    QTRY_VERIFY(fx->container->read(liveOrdersProvider).hasError());
    runTask(fx->container->notifier(liveOrdersProvider).reloadLiveOrders());
    QVERIFY(fx->container->read(liveOrdersProvider).hasError());
  }
};

namespace {

// An order of the live list in a line: "id status/payment item=status …".
QStringList describeOrders(const OrderList& orders) {
  // Puts the id, both statuses and the state of the lines into one text, so a row can state a
  // whole expected list and a mismatch can be read at a glance.
  QStringList lines;
  for (const Order& order : orders) {
    QString line = order.id + ' ' + order.status + '/' + order.paymentStatus;
    for (const OrderItem& item : order.items) line += ' ' + item.id + '=' + item.status;
    lines.push_back(line);
  }
  return lines;
}

// The start of most event tests: o1 has an open line and a cancelled one, so a change to its lines
// can be seen to skip the latter, and o2 is already being prepared.
json seededOrders() {
  return json::array(
      {liveOrderJson("o1", "PENDING",
                     json::array({{{"id", "i1"}, {"status", "PENDING"}}, {{"id", "i2"}, {"status", "CANCELLED"}}})),
       liveOrderJson("o2", "PREPARING", json::array({{{"id", "i3"}, {"status", "PREPARING"}}}))});
}

// Stands for an exit animation that is over at once.
QCoro::Task<> noWait() { co_return; }

// The sink of the store events' current build, for the tests that send events themselves.
std::optional<platform::EventSink<WsEvent>>& testEventSink() {
  // A static that outlives the test that fills it. It is empty until a build of the store events
  // provider runs, and each later build puts its own sink in place of the last.
  static std::optional<platform::EventSink<WsEvent>> sink;
  return sink;
}

// Takes the place of the provider's own build: it opens nothing and hands the sink to the test.
void captureStoreEvents(platform::Ref, platform::EventSink<WsEvent> sink) { testEventSink() = std::move(sink); }

// Lets a test start a task without waiting and see later whether it ended. The flag is shared
// because the task may still run when the local variables of the test are gone, and it stays false
// if the task throws.
QCoro::Task<> recordWhenDone(QCoro::Task<> task, std::shared_ptr<bool> done) {
  co_await task;
  *done = true;
}

}  // namespace

// The live list patched by store events, the new-order fetch, the actions and a workplace switch.
class LiveOrderEventsTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT
  const QString pendingPath = QStringLiteral("/stores/store-demo/orders/pending");

  qsizetype pendingRequests() const { return fx->service().requestsTo("GET", pendingPath).size(); }
  LiveOrdersNotifier& live() { return fx->container->notifier(liveOrdersProvider); }
  // Needs a loaded list, since it asks the state for its value.
  QStringList listed() { return describeOrders(fx->container->read(liveOrdersProvider).value()); }
  // The reply is queued before the provider is first asked, so the first load gets it and the list
  // starts as o1, o2. Counts of requests afterwards begin at one.
  void seed() {
    fx->service().queueReplies("GET", pendingPath, {Reply::json(seededOrders())});
    (void)runTask(fx->container->future(liveOrdersProvider));
  }
  // Reads the type from the frame before moving the frame into the event; after the move there
  // would be nothing left to read. A frame without a type goes through the parser as an empty
  // text.
  static WsEvent event(json frame) {
    const WsEventType type = parseWsEventType(QString::fromStdString(frame.value("type", "")));
    return WsEvent{type, std::move(frame)};
  }

 private Q_SLOTS:
  // `reloads` is the number of list requests the event itself causes. A reload answers with the
  // single order r1, so an expected list of r1 shows that the event's own patch was replaced by a
  // fresh list.
  void eventsPatchTheList_data() {
    QTest::addColumn<json>("frame");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("reloads");
    const QString o1 = QStringLiteral("o1 PENDING/PENDING i1=PENDING i2=CANCELLED");
    const QString o2 = QStringLiteral("o2 PREPARING/PENDING i3=PREPARING");
    // Without `item_status` the event does not say what became of the lines, so the list is
    // fetched again.
    QTest::newRow("completed without item_status: removed, then a reload")
        << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "o2"}, {"status", "COMPLETED"}}
        << QStringList{"r1 PENDING/PENDING"} << 1;
    // The key is there but empty. That counts as told, so the order's status changes, the lines
    // stay and nothing is loaded.
    QTest::newRow("item_status empty: the status only")
        << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "o2"}, {"status", "READY"}, {"item_status", ""}}
        << QStringList{o1, "o2 READY/PENDING i3=PREPARING"} << 0;
    QTest::newRow("item_status null: the status only")
        << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "o2"}, {"status", "READY"}, {"item_status", nullptr}}
        << QStringList{o1, "o2 READY/PENDING i3=PREPARING"} << 0;
    // The new line status goes to i1, while i2 stays CANCELLED: a cancelled line is not brought
    // back by a change of its order.
    QTest::newRow("preparing with its lines, the cancelled one skipped")
        << json{{"type", "ORDER_STATUS_UPDATED"},
                {"order_id", "o1"},
                {"status", "PREPARING"},
                {"item_status", "PREPARING"}}
        << QStringList{"o1 PREPARING/PENDING i1=PREPARING i2=CANCELLED", o2} << 0;
    // The same kind of removal as a completed order, but with `item_status` present, so no reload
    // follows.
    QTest::newRow("cancelled by status with item_status: removed, no reload") << json{{"type", "ORDER_STATUS_UPDATED"},
                                                                                      {"order_id", "o1"},
                                                                                      {"status", "CANCELLED"},
                                                                                      {"item_status", "CANCELLED"}}
                                                                              << QStringList{o2} << 0;
    QTest::newRow("a line of a listed order")
        << json{{"type", "ORDER_ITEM_STATUS_UPDATED"}, {"order_id", "o2"}, {"order_item_id", "i3"}, {"status", "READY"}}
        << QStringList{o1, "o2 PREPARING/PENDING i3=READY"} << 0;
    // The line i3 exists, but in o2. The event names o9, and a line is looked for only in the
    // order its event names.
    QTest::newRow("a line of an unlisted order")
        << json{{"type", "ORDER_ITEM_STATUS_UPDATED"}, {"order_id", "o9"}, {"order_item_id", "i3"}, {"status", "READY"}}
        << QStringList{o1, o2} << 0;
    QTest::newRow("cancelled while pending")
        << json{{"type", "ORDER_CANCELLED"}, {"order_id", "o1"}} << QStringList{o2} << 0;
    QTest::newRow("paid") << json{{"type", "PAYMENT_STATUS_UPDATED"}, {"order_id", "o1"}, {"payment_status", "PAID"}}
                          << QStringList{"o1 PENDING/PAID i1=PENDING i2=CANCELLED", o2} << 0;
    QTest::newRow("a numeric order_id drops the event")
        << json{{"type", "ORDER_CANCELLED"}, {"order_id", 1}} << QStringList{o1, o2} << 0;
    // The order id and the new status are usable, yet one field of the wrong kind drops the event
    // as a whole: o1 does not become READY either.
    QTest::newRow("a numeric item_status drops the event")
        << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "o1"}, {"status", "READY"}, {"item_status", 3}}
        << QStringList{o1, o2} << 0;
    QTest::newRow("no status: nothing") << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "o1"}}
                                        << QStringList{o1, o2} << 0;
    QTest::newRow("another event: nothing")
        << json{{"type", "STAFF_CALL"}, {"order_id", "o1"}} << QStringList{o1, o2} << 0;
  }
  void eventsPatchTheList() {
    QFETCH(json, frame);
    QFETCH(QStringList, expected);
    QFETCH(int, reloads);
    seed();
    // Queued for every row, also for those that expect no reload. A reload that should not happen
    // would then show as r1 in the list and not only in the count.
    fx->service().queueReplies("GET", pendingPath,
                               {Reply::json(json::array({liveOrderJson("r1", "PENDING", json::array())}))});
    const qsizetype before = pendingRequests();
    // Keeps the list from before the event, to compare the order objects below.
    const OrderList held = fx->container->read(liveOrdersProvider).value();
    runTask(live().applyOrderEvent(event(frame)));
    QCOMPARE(listed(), expected);
    QCOMPARE(pendingRequests() - before, reloads);
    QVERIFY(fx->container->read(liveOrdersProvider).isData());
    // The orders the event left alone are the very orders of the list before it.
    const OrderList now = fx->container->read(liveOrdersProvider).value();
    // Compares each pair, as positions may have moved. After a reload the orders come from a new
    // reply, so the check is left out there.
    for (qsizetype i = 0; i < now.size() && reloads == 0; ++i) {
      for (qsizetype j = 0; j < held.size(); ++j) {
        if (now.at(i) == held.at(j)) QVERIFY(now.sharesOrder(i, held, j));
      }
    }
  }

  // A reload keeps the held orders it brings back as they are: only the orders it changes are new
  // in the list, and a reload that changes nothing leaves the list as it was.
  void aReloadKeepsTheOrdersItBringsBackUnchanged_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("heldPlaces");  // per order after the reload, the held one it is; -1 for a new one
    QTest::addColumn<bool>("unchanged");
    const json seeded = seededOrders();
    const QString o1 = QStringLiteral("o1 PENDING/PENDING i1=PENDING i2=CANCELLED");
    const QString o2 = QStringLiteral("o2 PREPARING/PENDING i3=PREPARING");
    // Nothing changed, so the list itself must stay the one it was and the listeners must hear
    // nothing.
    QTest::newRow("the same orders") << seeded << QStringList{o1, o2} << QList<int>{0, 1} << true;
    // One line of o1 is changed, so o1 has to be a new object, while o2 is carried over from the
    // held list.
    json changed = seeded;
    changed[0]["items"][0]["status"] = "READY";
    QTest::newRow("a line changed") << changed << QStringList{"o1 PENDING/PENDING i1=READY i2=CANCELLED", o2}
                                    << QList<int>{-1, 1} << false;
    // o2 is gone, r1 is new, and o1 moves from place 0 to place 1 as the object it was.
    QTest::newRow("one gone, one new, in another order")
        << json::array({liveOrderJson("r1", "PENDING", json::array()), seeded[0]})
        << QStringList{"r1 PENDING/PENDING", o1} << QList<int>{-1, 0} << false;
  }
  void aReloadKeepsTheOrdersItBringsBackUnchanged() {
    QFETCH(json, reply);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, heldPlaces);
    QFETCH(bool, unchanged);
    seed();
    const OrderList held = fx->container->read(liveOrdersProvider).value();
    int changes = 0;
    // Added after the seeding, so it counts what the reload alone tells its listeners.
    auto subscription = fx->container->listen(liveOrdersProvider, [&changes](const auto&, const auto&) { ++changes; });
    fx->service().queueReplies("GET", pendingPath, {Reply::json(reply)});
    runTask(live().reloadLiveOrders());
    QCOMPARE(listed(), expected);
    const OrderList now = fx->container->read(liveOrdersProvider).value();
    for (qsizetype i = 0; i < now.size(); ++i) {
      const Order* order = &now.at(i);
      // Goes by address: a new order must be none of the held objects, even where its contents
      // would equal one.
      const bool wasHeld = std::any_of(held.begin(), held.end(), [order](const Order& h) { return &h == order; });
      const int place = heldPlaces.at(i);
      QVERIFY2(place < 0 ? !wasHeld : now.sharesOrder(i, held, place), qPrintable(order->id));
    }
    // For an unchanged reply the storage itself is shared, not just the orders in it.
    QCOMPARE(now.isSharedWith(held), unchanged);
    // A changed list is announced once, with no loading state in between; an unchanged one is not
    // announced at all.
    QCOMPARE(changes, unchanged ? 0 : 1);
  }

  void storeEventsReachTheListOfTheCurrentBuildOnly() {
    // The fixture is made anew because the override has to be in place when the container is
    // built. Everything after this line works on the new service and container.
    fx = std::make_unique<corvel::test::SignedInStandIn>(
        std::vector<platform::Override>{storeEventsProvider.overrideWith(captureStoreEvents)});
    seed();
    auto subscription = fx->container->listen(liveOrdersProvider, [](const auto&, const auto&) {});
    fx->container->invalidate(liveOrdersProvider);  // a rebuild: the listeners of the first build go
    QTRY_VERIFY(fx->container->read(liveOrdersProvider).isData());
    QVERIFY(testEventSink());
    testEventSink()->add(event({{"type", "NEW_ORDER"}, {"order_id", "gone"}}));
    // If the first build still listened, the event would be handled twice and two fetches would
    // show here.
    QTRY_COMPARE(fx->service().requestsTo("GET", QStringLiteral("/orders/gone")).size(), 1);
    QTRY_COMPARE(pendingRequests(), 3);  // seed, rebuild, and the one reload of the failed fetch
    // Lets late work run and counts again, since the first check could have been met before a
    // second fetch was sent.
    QCoreApplication::processEvents();
    QCOMPARE(fx->service().requestsTo("GET", QStringLiteral("/orders/gone")).size(), 1);
  }

  void anEventBeforeTheFirstLoadAppliesToNothing() {
    Reply slow = Reply::json(seededOrders());
    // The delay keeps the first load open while the event is applied.
    slow.delay = std::chrono::milliseconds(100);
    fx->service().queueReplies("GET", pendingPath, {slow});
    auto subscription = fx->container->listen(liveOrdersProvider, [](const auto&, const auto&) {});
    QVERIFY(fx->container->read(liveOrdersProvider).isLoading());
    // There is no list yet, so the event has nothing to change. It is not kept for later either:
    // o1 is still listed at the end although this event cancelled it.
    runTask(live().applyOrderEvent(event({{"type", "ORDER_CANCELLED"}, {"order_id", "o1"}})));
    QVERIFY(fx->container->read(liveOrdersProvider).isLoading());
    QTRY_VERIFY(fx->container->read(liveOrdersProvider).isData());
    QCOMPARE(idsOf(fx->container->read(liveOrdersProvider).value()), (QStringList{"o1", "o2"}));
  }

  // Over a first load that failed, an event patches nothing: the error stays, it does not turn
  // into an empty list.
  void anEventOverAFailedFirstLoadKeepsTheError() {
    // A route answers every request for the path, unlike a queue that runs out, so no later
    // attempt to load can succeed and hide what the events do.
    fx->service().route("GET", pendingPath, [](const devservice::Request&) {
      return Reply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("down"));
    });
    auto subscription = fx->container->listen(liveOrdersProvider, [](const auto&, const auto&) {});
    QTRY_VERIFY(fx->container->read(liveOrdersProvider).hasError());
    // One frame for each way of patching: taking an order out, changing an order, and changing a
    // line.
    for (const json& frame : {json{{"type", "ORDER_CANCELLED"}, {"order_id", "o1"}},
                              json{{"type", "PAYMENT_STATUS_UPDATED"}, {"order_id", "o1"}, {"payment_status", "PAID"}},
                              json{{"type", "ORDER_ITEM_STATUS_UPDATED"},
                                   {"order_id", "o2"},
                                   {"order_item_id", "i3"},
                                   {"status", "READY"}}}) {
      runTask(live().applyOrderEvent(event(frame)));
      QVERIFY(fx->container->read(liveOrdersProvider).hasError());
      QVERIFY(!fx->container->read(liveOrdersProvider).hasValue());
    }
  }

  // The fallback when the new order itself cannot be read: the whole list is loaded once, and the
  // failed fetch is not tried again.
  void aNewOrderThatCannotBeFetchedReloadsOnce() {
    seed();
    const qsizetype before = pendingRequests();
    runTask(live().applyOrderEvent(event({{"type", "NEW_ORDER"}, {"order_id", "gone"}})));
    QCOMPARE(pendingRequests() - before, 1);
    QCOMPARE(fx->service().requestsTo("GET", QStringLiteral("/orders/gone")).size(), 1);
  }

  void aNewOrderIsListedOnceAndFirst() {
    seed();
    // Makes the order known to the service, so the fetch that follows the event finds it.
    devservice::addStoreOrder(fx->service(), liveOrderJson("o3", "PENDING", json::array()));
    const WsEvent newOrder = event({{"type", "NEW_ORDER"}, {"order_id", "o3"}});
    runTask(live().applyOrderEvent(newOrder));
    // The same event twice, as may happen when an order is announced again. The second must not
    // list the order a second time.
    runTask(live().applyOrderEvent(newOrder));
    QCOMPARE(idsOf(fx->container->read(liveOrdersProvider).value()), (QStringList{"o3", "o1", "o2"}));

    // A reconnect reload that already holds it, then its fetch lands.
    runTask(live().reloadLiveOrders());
    runTask(live().applyOrderEvent(newOrder));
    const QStringList ids = idsOf(fx->container->read(liveOrdersProvider).value());
    QCOMPARE(ids.count(QStringLiteral("o3")), 1);
    QCOMPARE(ids.first(), QStringLiteral("o3"));
  }

  void markItemReadyPatchesOnlyAfterTheExit() {
    seed();
    fx->service().queueReplies("PATCH", QStringLiteral("/order-items/i3/status"),
                               {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"))});
    int exits = 0;
    QStringList atExit;
    // Not a coroutine itself: the count and the look at the list happen the moment it is called,
    // and the task it returns is already at its end.
    const auto waitForExit = [&]() -> QCoro::Task<> {
      ++exits;
      atExit = listed();
      return noWait();
    };
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError,
                             runTask(live().markItemReady(QStringLiteral("i3"), waitForExit)));
    // The write was refused, so the exit was not even asked for, and the line below shows the list
    // untouched.
    QCOMPARE(exits, 0);
    QCOMPARE(listed().last(), QStringLiteral("o2 PREPARING/PENDING i3=PREPARING"));

    fx->service().queueReplies("PATCH", QStringLiteral("/order-items/i3/status"), {Reply::json({{"success", true}})});
    runTask(live().markItemReady(QStringLiteral("i3"), waitForExit));
    QCOMPARE(exits, 1);
    // The order of steps: the write succeeds, the exit is awaited, and only then does the line
    // change. Patching sooner would alter the line while it is still on its way out.
    QCOMPARE(atExit.last(), QStringLiteral("o2 PREPARING/PENDING i3=PREPARING"));
    QCOMPARE(listed().last(), QStringLiteral("o2 PREPARING/PENDING i3=READY"));
  }

  // Reloads asked for while one runs are served by one more after it, whoever asks: a caller or a
  // status event without its lines' status. Every caller returns once the list is the last one.
  void reloadsAskedMeanwhileShareOneMore_data() {
    QTest::addColumn<int>("asks");
    QTest::addColumn<bool>("byEvents");
    // Requests sent for all the asks together: the one that is running plus a single one for
    // whatever was asked meanwhile. Three asks or six events therefore both give 2.
    QTest::addColumn<int>("loads");
    QTest::newRow("one ask") << 1 << false << 1;
    QTest::newRow("three asks") << 3 << false << 2;
    QTest::newRow("six status events") << 6 << true << 2;
  }
  void reloadsAskedMeanwhileShareOneMore() {
    QFETCH(int, asks);
    QFETCH(bool, byEvents);
    QFETCH(int, loads);
    seed();
    const qsizetype before = pendingRequests();
    // Holds the requests for the list without an answer, so that all asks arrive while the first
    // reload is still running.
    corvel::test::HeldRoute held(fx->service(), "GET", pendingPath);
    std::vector<std::shared_ptr<bool>> done;
    for (int i = 0; i < asks; ++i) {
      done.push_back(std::make_shared<bool>(false));
      // The events leave out `item_status`, which makes each of them ask for a reload. Their
      // status alternates, so o1 changes with each one.
      QCoro::Task<> ask =
          byEvents ? live().applyOrderEvent(event({{"type", "ORDER_STATUS_UPDATED"},
                                                   {"order_id", "o1"},
                                                   {"status", i % 2 ? "PENDING" : "PREPARING"}}))
                   : live().reloadLiveOrders();
      // Started and left running: none of the tasks can end while the reply is held, so waiting
      // for one here would block the rest.
      platform::spawn(recordWhenDone(std::move(ask), done.back()), QStringLiteral("[test] "));
    }
    QVERIFY(held.waitForRequest());
    // However many asked, one request is out.
    QCOMPARE(held.held(), 1);
    held.release(Reply::json(json::array({liveOrderJson("r1", "PENDING", json::array())})));
    // All who asked must come back, including those that were served by the shared reload.
    QTRY_VERIFY(std::all_of(done.begin(), done.end(), [](const auto& d) { return *d; }));
    QCOMPARE(pendingRequests() - before, loads);
    QCOMPARE(listed(), QStringList{"r1 PENDING/PENDING"});

    // Once they are over, an ask loads again.
    runTask(live().reloadLiveOrders());
    // The sharing ends with the reloads it covered: a later ask sends a request of its own.
    QCOMPARE(pendingRequests() - before, loads + 1);
  }

  // Events after events: new orders put first, orders taken out from the middle and the end, each
  // later event still finds its order.
  void eventsFindTheirOrdersThroughEveryChange() {
    // The orders a and d, at both ends, have a line each. Their places shift with every order put
    // in or taken out, and the events after that must still hit them.
    fx->service().queueReplies(
        "GET", pendingPath,
        {Reply::json(json::array({liveOrderJson("a", "PENDING", json::array({{{"id", "a1"}, {"status", "PENDING"}}})),
                                  liveOrderJson("b", "PENDING", json::array()),
                                  liveOrderJson("c", "PENDING", json::array()),
                                  liveOrderJson("d", "PENDING", json::array({{{"id", "d1"}, {"status", "PENDING"}}}))}))});
    (void)runTask(fx->container->future(liveOrdersProvider));
    devservice::addStoreOrder(fx->service(), liveOrderJson("n", "PENDING", json::array()));
    // Step by step the list goes a c d, then n a c d, then n a d once c is completed. So d moves
    // from place 3 to 2, back to 3 and to 2 again before its line is changed.
    const json frames = json::array(
        {{{"type", "ORDER_CANCELLED"}, {"order_id", "b"}},
         {{"type", "NEW_ORDER"}, {"order_id", "n"}},
         {{"type", "PAYMENT_STATUS_UPDATED"}, {"order_id", "c"}, {"payment_status", "PAID"}},
         {{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "c"}, {"status", "COMPLETED"}, {"item_status", "COMPLETED"}},
         {{"type", "ORDER_ITEM_STATUS_UPDATED"}, {"order_id", "d"}, {"order_item_id", "d1"}, {"status", "READY"}},
         {{"type", "PAYMENT_STATUS_UPDATED"}, {"order_id", "n"}, {"payment_status", "PAID"}},
         {{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "a"}, {"status", "READY"}, {"item_status", "READY"}},
         {{"type", "ORDER_ITEM_STATUS_UPDATED"}, {"order_id", "d"}, {"order_item_id", "a1"}, {"status", "SERVED"}},
         {{"type", "ORDER_CANCELLED"}, {"order_id", "b"}}});
    // Each event is applied to its end before the next, since a new order is first fetched and
    // must be in front when later events name it.
    for (const json& frame : frames) runTask(live().applyOrderEvent(event(frame)));
    // The last two events leave no trace: line a1 is not one of d's lines, and b was already gone.
    QCOMPARE(listed(), (QStringList{"n PENDING/PAID", "a READY/PENDING a1=READY", "d PENDING/PENDING d1=READY"}));
  }

  void aWorkplaceSwitchDropsTheEarlierStoresFetches() {
    seed();
    Reply slow = Reply::json(seededOrders());
    // Long enough for the switch of store to happen while these replies are still on their way.
    slow.delay = std::chrono::milliseconds(150);
    fx->service().queueReplies("GET", pendingPath, {slow, slow});
    auto subscription = fx->container->listen(liveOrdersProvider, [](const auto&, const auto&) {});
    auto reloaded = std::make_shared<bool>(false);
    platform::spawn(recordWhenDone(live().reloadLiveOrders(), reloaded), QStringLiteral("[test] "));
    auto fetched = std::make_shared<bool>(false);
    // Written straight into the service's data, so the order can be fetched while the test itself
    // decides when its event comes.
    fx->service().state().data()["orders"].push_back(liveOrderJson("o3", "PENDING", json::array()));
    platform::spawn(recordWhenDone(live().applyOrderEvent(event({{"type", "NEW_ORDER"}, {"order_id", "o3"}})), fetched),
                    QStringLiteral("[test] "));
    // Both the reload and the fetch of o3 were started for the first store and are now overtaken
    // by the switch.
    fx->signInAtStore(QStringLiteral("store-b"));
    // Work for the earlier store is dropped, but its tasks must still end, or whoever waits on
    // them would wait for good.
    QTRY_VERIFY(*reloaded && *fetched);
    QTRY_VERIFY(fx->container->read(liveOrdersProvider).isData());
    QCoreApplication::processEvents();
    // The new store has no orders. Any entry here would have come from a reply meant for the store
    // before.
    QCOMPARE(listed(), QStringList{});
  }
};

CORVEL_TEST(OrderModelTest);
CORVEL_TEST(OrderListReadingTest);
CORVEL_TEST(CancelOrderChoiceTest);
CORVEL_TEST(OrderWritesTest);
CORVEL_TEST(OrderListBadReplyTest);
CORVEL_TEST(OrdersInRangeTest);
CORVEL_TEST(LiveOrderEventsTest);
CORVEL_TEST(OrdersRepositoryTest);
CORVEL_TEST(LiveOrdersTest);

#include "tst_orders_data.moc"
