#include "app/core/errors/server_error.h"
#include "app/features/orders/cancel_order_choice.h"
#include "app/features/orders/order_detail_provider.h"
#include "app/services/store_events.h"
#include "devservice/routes.h"
#include "platform/http/http_error.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <chrono>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using nlohmann::json;

namespace {

// The held order in a line: "status/payment item=status …".
QString detailLine(const Order& order) {
  QString line = order.status + '/' + order.paymentStatus;
  // The lines are written in the order they are held, so a reordering fails the comparison as
  // well.
  for (const OrderItem& item : order.items) line += ' ' + item.id + '=' + item.status;
  return line;
}

// The three lines differ in status so that one event shows which of them it moves. The payment
// status is left out, and the held order then reads PENDING after the slash.
json detailOrderJson(const char* status) {
  return {{"id", "d1"},
          {"store_id", "store-demo"},
          {"created_at", "2025-03-01T08:15:00Z"},
          {"status", status},
          {"items", json::array({{{"id", "i1"}, {"status", "PENDING"}},
                                 {{"id", "i2"}, {"status", "READY"}},
                                 {{"id", "i3"}, {"status", "CANCELLED"}}})}};
}

WsEvent detailEvent(json frame) {
  // Read out before the frame is moved into the event below; a frame without a type is parsed as
  // an empty one.
  const WsEventType type = parseWsEventType(QString::fromStdString(frame.value("type", "")));
  return WsEvent{type, std::move(frame)};
}

}  // namespace

// One order held by its id, patched by the store events about it, and its three writes.
class OrderDetailTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT
  const QString id = QStringLiteral("d1");
  const QString held = QStringLiteral("PREPARING/PENDING i1=PENDING i2=READY i3=CANCELLED");

  OrderDetailNotifier& detail() { return fx->container->notifier(orderDetailProvider(id)); }
  // Reads without waiting, so the provider must already hold an order. That is also the case
  // during a reload, which keeps the earlier value.
  QString shown() { return detailLine(fx->container->read(orderDetailProvider(id)).value()); }
  // Waits for the fetch to end, because an event that comes before the first order is held is
  // dropped.
  void seed() {
    fx->service().state().data()["orders"].push_back(detailOrderJson("PREPARING"));
    QCOMPARE(detailLine(runTask(fx->container->future(orderDetailProvider(id)))), held);
  }

 private Q_SLOTS:
  void eventsPatchTheHeldOrder_data() {
    QTest::addColumn<json>("frame");
    QTest::addColumn<QString>("expected");
    const QString same = QStringLiteral("PREPARING/PENDING i1=PENDING i2=READY i3=CANCELLED");
    // A completed order moves its lines to READY, not to COMPLETED: i1 goes from PENDING to READY,
    // i2 is there already and i3 stays CANCELLED.
    QTest::newRow("completed: lines ready, the cancelled one kept")
        << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "d1"}, {"status", "COMPLETED"}}
        << "COMPLETED/PENDING i1=READY i2=READY i3=CANCELLED";
    QTest::newRow("ready") << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "d1"}, {"status", "READY"}}
                           << "READY/PENDING i1=READY i2=READY i3=CANCELLED";
    // Going back to PENDING pulls no line back: i2 stays READY.
    QTest::newRow("pending: the lines stay")
        << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "d1"}, {"status", "PENDING"}}
        << "PENDING/PENDING i1=PENDING i2=READY i3=CANCELLED";
    // Cancelling reaches the ready line too, unlike the rows above, where i2 keeps its status.
    QTest::newRow("cancelled: every line cancelled")
        << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "d1"}, {"status", "CANCELLED"}}
        << "CANCELLED/PENDING i1=CANCELLED i2=CANCELLED i3=CANCELLED";
    QTest::newRow("item_status is not read")
        << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "d1"}, {"status", "PENDING"}, {"item_status", "READY"}}
        << "PENDING/PENDING i1=PENDING i2=READY i3=CANCELLED";
    // A status of the wrong JSON type must neither throw nor change the order.
    QTest::newRow("a numeric status is absent")
        << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "d1"}, {"status", 3}} << same;
    // A line's event moves that line and leaves the order's own status at PREPARING, even though
    // both events name their field "status".
    QTest::newRow("one line") << json{{"type", "ORDER_ITEM_STATUS_UPDATED"},
                                      {"order_id", "d1"},
                                      {"order_item_id", "i1"},
                                      {"status", "PREPARING"}}
                              << "PREPARING/PENDING i1=PREPARING i2=READY i3=CANCELLED";
    QTest::newRow("an unknown line") << json{{"type", "ORDER_ITEM_STATUS_UPDATED"},
                                             {"order_id", "d1"},
                                             {"order_item_id", "i9"},
                                             {"status", "READY"}}
                                     << same;
    QTest::newRow("another order") << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "d2"}, {"status", "READY"}}
                                   << same;
    // The event is given straight to d1's notifier, so the notifier itself has to turn away a
    // frame that does not name d1.
    QTest::newRow("no order_id") << json{{"type", "ORDER_STATUS_UPDATED"}, {"status", "READY"}} << same;
    QTest::newRow("a numeric order_id") << json{{"type", "ORDER_STATUS_UPDATED"}, {"order_id", 1}, {"status", "READY"}}
                                        << same;
    // This event type changes nothing here; the status event with CANCELLED above is the one that
    // patches the order.
    QTest::newRow("cancelled elsewhere: nothing yet") << json{{"type", "ORDER_CANCELLED"}, {"order_id", "d1"}} << same;
    QTest::newRow("paid: the payment status only")
        << json{{"type", "PAYMENT_STATUS_UPDATED"}, {"order_id", "d1"}, {"payment_status", "PAID"}}
        << "PREPARING/PAID i1=PENDING i2=READY i3=CANCELLED";
  }
  void eventsPatchTheHeldOrder() {
    QFETCH(json, frame);
    QFETCH(QString, expected);
    seed();
    detail().applyOrderDetailEvent(detailEvent(frame));
    // Compared at once, without a wait: the patch is done when applyOrderDetailEvent returns.
    QCOMPARE(shown(), expected);
  }

  void anEventBeforeTheFirstFetchIsDropped() {
    fx->service().state().data()["orders"].push_back(detailOrderJson("PREPARING"));
    Reply slow = Reply::json(detailOrderJson("PREPARING"));
    slow.delay = std::chrono::milliseconds(100);
    // The queued reply answers the fetch in place of the service's usual one, late enough for the
    // event to arrive first.
    fx->service().queueReplies("GET", QStringLiteral("/orders/d1"), {slow});
    auto subscription = fx->container->listen(orderDetailProvider(id), [](const auto&, const auto&) {});
    detail().applyOrderDetailEvent(
        detailEvent({{"type", "ORDER_STATUS_UPDATED"}, {"order_id", "d1"}, {"status", "READY"}}));
    QVERIFY(fx->container->read(orderDetailProvider(id)).isLoading());
    QTRY_VERIFY(fx->container->read(orderDetailProvider(id)).isData());
    // Still PREPARING, so the READY event was not kept and replayed onto the fetched order.
    QCOMPARE(shown(), held);
  }

  void aReloadKeepsTheHeldOrderAndAnEventShowsUntilTheFetchedOneLands() {
    seed();
    auto subscription = fx->container->listen(orderDetailProvider(id), [](const auto&, const auto&) {});
    Reply slow = Reply::json(detailOrderJson("COMPLETED"));
    slow.delay = std::chrono::milliseconds(100);
    fx->service().queueReplies("GET", QStringLiteral("/orders/d1"), {slow});
    fx->container->refresh(orderDetailProvider(id));
    QVERIFY(fx->container->read(orderDetailProvider(id)).isLoading());
    // Loading and holding a value go together during a reload; a page can keep showing the order.
    QCOMPARE(shown(), held);
    detail().applyOrderDetailEvent(
        detailEvent({{"type", "PAYMENT_STATUS_UPDATED"}, {"order_id", "d1"}, {"payment_status", "PAID"}}));
    QCOMPARE(shown(), QStringLiteral("PREPARING/PAID i1=PENDING i2=READY i3=CANCELLED"));
    QTRY_VERIFY(!fx->container->read(orderDetailProvider(id)).isLoading());
    // The fetched order replaces the patched one whole: PAID goes back to PENDING, and i1 stays
    // PENDING under COMPLETED, because a fetch does not move lines the way a status event does.
    QCOMPARE(shown(), QStringLiteral("COMPLETED/PENDING i1=PENDING i2=READY i3=CANCELLED"));
  }

  void writesGoToTheServiceAndLeaveTheHeldOrder() {
    seed();
    // One refusal is queued, so it meets the first PATCH; the later setStatus gets the service's
    // usual answer.
    fx->service().queueReplies("PATCH", QStringLiteral("/orders/d1/status"),
                               {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"))});
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError, runTask(detail().setStatus(QStringLiteral("COMPLETED"))));
    // The refusal goes to the caller as an exception and leaves the provider with its data, not in
    // an error state.
    QCOMPARE(shown(), held);
    QVERIFY(fx->container->read(orderDetailProvider(id)).isData());

    runTask(detail().setItemStatus(QStringLiteral("i1"), QStringLiteral("READY")));
    QCOMPARE(fx->service().requestsTo("PATCH", QStringLiteral("/order-items/i1/status")).size(), 1);
    runTask(detail().setStatus(QStringLiteral("READY")));
    // Two, because the refused request was recorded as well.
    QCOMPARE(fx->service().requestsTo("PATCH", QStringLiteral("/orders/d1/status")).size(), 2);
    runTask(detail().cancel({OrderCancelReasonCode::outOfStock, QString()}));
    const QList<devservice::Request> cancels = fx->service().requestsTo("POST", QStringLiteral("/orders/d1/cancel"));
    QCOMPARE(cancels.size(), 1);
    // The empty text is left out of the body: the reason code is its one key.
    QCOMPARE(json::parse(cancels.first().body.toStdString()), (json{{"reason_code", "OUT_OF_STOCK"}}));
  }

  // Once the load has ended: the error the service gave, with no order and nothing loading.
  void aFailedFetchIsTheError() {
    auto subscription =
        fx->container->listen(orderDetailProvider(QStringLiteral("missing")), [](const auto&, const auto&) {});
    // Reads the provider anew on each call, since the wait below evaluates its condition again and
    // again and a stored value would never change.
    const auto value = [this] { return fx->container->read(orderDetailProvider(QStringLiteral("missing"))); };
    // The container's retries run first: the error is final only after them.
    QTRY_VERIFY_WITH_TIMEOUT(value().hasError() && !value().isLoading(), 20000);
    QVERIFY(!value().hasValue());
    try {
      // The provider keeps the error as an exception pointer; throwing it again is how to reach
      // the std::exception that errorCodeOf takes.
      std::rethrow_exception(value().error());
    } catch (const std::exception& error) {
      QCOMPARE(errorCodeOf(error), std::optional<QString>(QStringLiteral("ORDER_NOT_FOUND")));
    }
  }
};

CORVEL_TEST(OrderDetailTest);

#include "tst_order_detail.moc"
