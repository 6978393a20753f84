#include "app/core/errors/server_error.h"
#include "app/core/format/money_format.h"
#include "app/core/json/json_reader.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/payments/cashier_service.h"
#include "app/features/tables/checkout_amounts.h"
#include "app/features/tables/table_session_repository.h"
#include "app/features/tables/tables_providers.h"
#include "app/root/root_init.h"
#include "platform/router/router.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/page_gone.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/primary_button.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

// What a session checkout asks of the customer.
class CheckoutAmountsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Pins how a charge is parsed: a fractional amount is cut, not rounded, so 30000.9 gives 30000.
  // An empty object is accepted and reads as not hourly, while a number sent as text raises a
  // format error.
  void theTimeChargeReads() {
    const TimeCharge charge = TimeCharge::fromJson({{"pricing_mode", "HOURLY"}, {"charge", 30000.9}, {"minutes", 25}});
    QCOMPARE(charge.charge, 30000);
    QVERIFY(charge.isHourlyCharge());
    QVERIFY(!TimeCharge::fromJson(json::object()).isHourlyCharge());
    // The error has to name both the type and the field, so a bad reply can be traced to the value
    // that broke it.
    corvel::test::verifyFormatError(
        [] {
          return TimeCharge::fromJson({{"minutes", "25"}});
        },
        QStringLiteral("TimeCharge"), QStringLiteral("minutes"));
  }

  void derivedTotals_data() {
    QTest::addColumn<json>("orders");
    QTest::addColumn<json>("charge");
    QTest::addColumn<int>("shown");
    QTest::addColumn<qint64>("chargeAmount");
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("alreadyCollected");
    // Shared by the first four rows. The totals leave the cancelled order out: 50000 + 70000 =
    // 120000, of which 70000 is unpaid, so 50000 counts as already collected. The 9000 of order c
    // must not turn up in any expected value.
    const json paidAndUnpaid = {
        {"orders",
         json::array({{{"id", "a"}, {"status", "SERVED"}, {"payment_status", "PAID"}, {"total_amount", 50000}},
                      {{"id", "b"}, {"status", "SERVED"}, {"payment_status", "PENDING"}, {"total_amount", 70000}},
                      {{"id", "c"}, {"status", "CANCELLED"}, {"total_amount", 9000}}})},
        {"total_amount", 120000},
        {"unpaid_amount", 70000}};
    // The pricing mode decides, not the amount: a charge of 40000 under NONE still counts as 0,
    // and the amount due stays at the 70000 of the unpaid order.
    QTest::newRow("no charge") << paidAndUnpaid << json{{"pricing_mode", "NONE"}, {"charge", 40000}} << 2 << qint64(0)
                               << qint64(70000) << qint64(50000);
    QTest::newRow("hourly 0") << paidAndUnpaid << json{{"pricing_mode", "HOURLY"}, {"charge", 0}} << 2 << qint64(0)
                              << qint64(70000) << qint64(50000);
    // An unpaid hourly charge is added to what is due: 70000 + 30000 = 100000.
    QTest::newRow("hourly due") << paidAndUnpaid << json{{"pricing_mode", "HOURLY"}, {"charge", 30000}} << 2
                                << qint64(30000) << qint64(100000) << qint64(50000);
    // Once paid, the charge is still reported as 30000 but moves from due to collected: due falls
    // back to 70000 and collected rises to 50000 + 30000 = 80000.
    QTest::newRow("hourly paid") << paidAndUnpaid << json{{"pricing_mode", "HOURLY"}, {"charge", 30000}, {"paid", true}}
                                 << 2 << qint64(30000) << qint64(70000) << qint64(80000);
    // Covers a summary without its two total fields together with a null charge. The only order is
    // cancelled, so no order is shown and every amount is 0.
    QTest::newRow("all cancelled")
        << json{{"orders", json::array({{{"id", "c"}, {"status", "CANCELLED"}, {"total_amount", 9000}}})}} << json()
        << 0 << qint64(0) << qint64(0) << qint64(0);
  }
  void derivedTotals() {
    QFETCH(json, orders);
    QFETCH(json, charge);
    QFETCH(int, shown);
    QFETCH(qint64, chargeAmount);
    QFETCH(qint64, due);
    QFETCH(qint64, alreadyCollected);
    // A null JSON value in a row stands for having no charge at all, which is a different input
    // from a charge of 0.
    const std::optional<TimeCharge> timeCharge =
        charge.is_null() ? std::nullopt : std::optional<TimeCharge>(TimeCharge::fromJson(charge));
    const CheckoutAmounts amounts = checkoutAmounts(SessionOrdersSummary::fromJson(orders), timeCharge);
    QCOMPARE(amounts.shownOrders.size(), shown);
    QCOMPARE(amounts.chargeAmount, chargeAmount);
    QCOMPARE(amounts.due, due);
    QCOMPARE(amounts.alreadyCollected, alreadyCollected);
  }

  // The two lists are independent. Order a is paid yet still cooking, d is served yet unpaid
  // because FAILED counts as not paid, b is in both, and the cancelled c is in neither although
  // its payment is pending.
  void cookingAndUnpaidOrders() {
    const SessionOrdersSummary summary = SessionOrdersSummary::fromJson(
        {{"orders", json::array({{{"id", "a"}, {"status", "PREPARING"}, {"payment_status", "PAID"}},
                                 {{"id", "b"}, {"status", "PENDING"}, {"payment_status", "PENDING"}},
                                 {{"id", "c"}, {"status", "CANCELLED"}, {"payment_status", "PENDING"}},
                                 {{"id", "d"}, {"status", "SERVED"}, {"payment_status", "FAILED"}}})}});
    QCOMPARE(ordersStillCooking(summary), 2);
    QStringList ids;
    for (const SessionOrder& order : unpaidSessionOrders(summary)) ids.push_back(order.id);
    // The unpaid orders are compared as a list, so they also have to keep the order of the
    // summary.
    QCOMPARE(ids, (QStringList{"b", "d"}));
  }
};

// The charge and the checkout on the stand-in.
class TableSessionRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  // Walks session-5 through its refusals in sequence. The unpaid charge is reported first, and the
  // unpaid orders come to light only after the charge is marked paid, so the steps can't be
  // swapped.
  void theChargeIsPaidThenTheSessionChecksOut() {
    initRoot();  // the cashier checks sessions out through what the tables bind
    const std::shared_ptr<TableSessionRepository> repository = fx->container->read(tableSessionRepositoryProvider);
    const QString store = QStringLiteral("store-demo");
    const QString session = QStringLiteral("session-5");
    QVERIFY(runTask(repository->fetchTimeCharge(store, session)).isHourlyCharge());
    const std::shared_ptr<CashierService> cashier = fx->container->read(cashierServiceProvider);
    // The refusal arrives as an exception out of runTask. If none is thrown, QFAIL ends the test,
    // so a checkout that wrongly succeeds can't slip past the catch block.
    try {
      runTask(cashier->checkoutSession(session));
      QFAIL("an unpaid charge was checked out");
    } catch (const std::exception& error) {
      QCOMPARE(errorCodeOf(error), std::optional<QString>(QStringLiteral("TABLE_CHARGE_UNPAID")));
    }
    QVERIFY(runTask(repository->markTimeChargePaid(store, session)).paid);
    try {
      runTask(cashier->checkoutSession(session));
      QFAIL("unpaid orders were checked out");
    } catch (const std::exception& error) {
      QCOMPARE(errorCodeOf(error), std::optional<QString>(QStringLiteral("SESSION_UNPAID_ORDERS")));
    }
    QCOMPARE(fx->service().requestsTo("POST", QStringLiteral("/table-sessions/session-5/checkout")).size(), 2);
  }
};

namespace {

// Options shared by the page tests. English is fixed because the tests compare visible text, and
// attendance is overridden as on shift with no open record, so its state is the same in each run.
ScreenOptions checkoutOptions(bool payments) {
  ScreenOptions options;
  options.locale = QLocale(QLocale::English);
  if (!payments) options.permissions.remove(QStringLiteral("payments"));
  options.overrides.push_back(attendanceStatusProvider.overrideWithValue(
      AttendanceStatus{.onShift = true, .openRecord = std::nullopt, .needsClaim = {}}));
  return options;
}

nlohmann::json* seededOrder(ScreenFixture& app, const char* id) {
  for (json& order : app.standIn.service().state().data()["orders"]) {
    if (order.value("id", "") == id) return &order;
  }
  return nullptr;
}

// Gives the surface of the top overlay route, or null when there is none or it is still opening.
// Waiting for a non-null result before a click ensures that the dialog has finished opening, and
// waiting for null after a cancel shows that it has closed.
QWidget* checkoutSurface(ScreenFixture& app) {
  ModalRoute* route = OverlayHost::of(app.window.get())->topRoute();
  if (!route || !route->surface() || route->isOpening()) return nullptr;
  return route->surface();
}

PrimaryButton* mainButton(ScreenFixture& app) { return app.find<PrimaryButton>(QStringLiteral("checkout-main")); }

// The fee label reads "…" while the charge loads. Any other text counts as settled, including the
// "—" of a failed load, which lets open() return in the test that makes the load fail.
bool chargeSettled(ScreenFixture& app) {
  auto* fee = app.find<QLabel>(QStringLiteral("checkout-service-fee"));
  return fee && fee->text() != QStringLiteral("…");
}

// Counts requests that arrived, whatever the answer was, so a refused POST is counted too.
int postsTo(ScreenFixture& app, const QString& path) { return app.standIn.service().requestsTo("POST", path).size(); }

}  // namespace

// The checkout page of a table session.
class SessionCheckoutScreenTest : public QObject {
  Q_OBJECT
  const QString checkout3 = QStringLiteral("/table-sessions/session-3/checkout");

  // Pushes the checkout on top of /tables, so that there is a page to go back to once the table is
  // closed. It returns only when the totals are visible and the charge has settled, because the
  // button's label and state depend on both.
  void open(ScreenFixture& app, const char* session) {
    app.go(QStringLiteral("/tables"));
    app.push(QStringLiteral("/sessions/") + QLatin1String(session) + QStringLiteral("/checkout"));
    QTRY_VERIFY(mainButton(app) && app.find(QStringLiteral("checkout-totals"))->isVisibleTo(app.window.get()));
    QTRY_VERIFY(chargeSettled(app));
  }

 private Q_SLOTS:
  // Qt Test runs this once before the first test function, so the test CA is in place before any
  // fixture is built.
  void initTestCase() { corvel::test::trustTestCa(); }

  // The label follows the amount due, while the permission matters only when something is due.
  // Without it, a table that owes money shows a disabled button and the note, and a table that
  // owes nothing can still be closed.
  void labelAndEnablement_data() {
    QTest::addColumn<bool>("payments");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("note");
    QTest::newRow("due, may collect") << true << false << "Collect & close table" << true << false;
    QTest::newRow("due, may not collect") << false << false << "Collect & close table" << false << true;
    QTest::newRow("nothing due, may not collect") << false << true << "Close table" << true << false;
  }
  void labelAndEnablement() {
    QFETCH(bool, payments);
    QFETCH(bool, paid);
    QFETCH(QString, label);
    QFETCH(bool, enabled);
    QFETCH(bool, note);
    ScreenFixture app(checkoutOptions(payments));
    // Paying this one order is enough to leave nothing due in session-3, because its time charge
    // comes to 0.
    if (paid) (*seededOrder(app, "order-1042"))["payment_status"] = "PAID";
    open(app, "session-3");
    QTRY_COMPARE(app.find<QLabel>(QStringLiteral("checkout-title"))->text(), QStringLiteral("Close table 3"));
    QCOMPARE(mainButton(app)->text(), label);
    QCOMPARE(mainButton(app)->isEnabled(), enabled);
    QCOMPARE(app.find(QStringLiteral("checkout-no-permission"))->isVisibleTo(app.window.get()), note);
  }

  // Every order of the session was cancelled: nothing to collect, and the table closes without
  // the payments permission.
  void allCancelled_data() {
    QTest::addColumn<bool>("payments");
    QTest::newRow("may collect") << true;
    QTest::newRow("may not collect") << false;
  }
  void allCancelled() {
    QFETCH(bool, payments);
    ScreenFixture app(checkoutOptions(payments));
    for (json& order : app.standIn.service().state().data()["orders"]) {
      if (order.value("session_id", "") == "session-3") order["status"] = "CANCELLED";
    }
    open(app, "session-3");
    QTRY_COMPARE(app.find<QLabel>(QStringLiteral("checkout-orders-message"))->text(),
                 QStringLiteral("No orders in this session yet"));
    QVERIFY(app.find(QStringLiteral("checkout-orders-message"))->isVisibleTo(app.window.get()));
    QVERIFY(app.find(QStringLiteral("checkout-totals"))->isVisibleTo(app.window.get()));
    // All four amounts must show a formatted zero. An empty label or a loading sign would fail
    // here.
    for (const char* key :
         {"checkout-subtotal", "checkout-already-collected", "checkout-service-fee", "checkout-customer-pays"}) {
      QCOMPARE(app.find<QLabel>(QString::fromLatin1(key))->text(), QStringLiteral("0đ"));
    }
    QVERIFY(!app.find(QStringLiteral("checkout-no-permission"))->isVisibleTo(app.window.get()));
    QCOMPARE(mainButton(app)->text(), QStringLiteral("Close table"));
    QVERIFY(mainButton(app)->isEnabled());
    QVERIFY(app.click(QStringLiteral("checkout-main")));
    // The result dialog has to come straight after the click. Cancelled orders neither count as
    // cooking nor need cash, so the next two checks make sure that no other dialog is open, and
    // the POST counts show one checkout and no payment.
    QTRY_VERIFY(app.find(QStringLiteral("result-dialog-continue")) && checkoutSurface(app));
    QVERIFY(!app.find(QStringLiteral("orders-still-cooking-dialog")));
    QVERIFY(!app.find(QStringLiteral("cash-payment-confirm")));
    QCOMPARE(postsTo(app, checkout3), 1);
    QCOMPARE(postsTo(app, QStringLiteral("/payments")), 0);
    QVERIFY(app.click(QStringLiteral("result-dialog-continue")));
    QTRY_COMPARE(app.location(), QStringLiteral("/tables"));
  }

  // The page goes while its main action waits on a dialog: nothing is collected or closed, and
  // no dialog of the page is left over the next one.
  void thePageGoesWhileTheActionWaits_data() {
    QTest::addColumn<bool>("cooking");
    QTest::addColumn<bool>("signOut");
    QTest::newRow("cooking dialog, route replaced") << true << false;
    QTest::newRow("cooking dialog, signed out") << true << true;
    QTest::newRow("cash dialog, route replaced") << false << false;
    QTest::newRow("cash dialog, signed out") << false << true;
  }
  // Opens one of the two dialogs, answers it, and removes the page before the answer can be acted
  // on. The action then resumes without its page and has to stop there, with no checkout sent.
  void thePageGoesWhileTheActionWaits() {
    QFETCH(bool, cooking);
    QFETCH(bool, signOut);
    ScreenFixture app(checkoutOptions(true));
    // As seeded, the order counts as still cooking, so the first dialog is the cooking question.
    // Marking it SERVED skips that question and leads straight to the cash dialog.
    if (!cooking) (*seededOrder(app, "order-1042"))["status"] = "SERVED";
    open(app, "session-3");
    // QPointer turns null when the widget is destroyed, which is how the test later sees that the
    // page is really gone.
    QPointer<QWidget> page = app.find(QStringLiteral("session-checkout-screen"));
    QVERIFY(app.click(QStringLiteral("checkout-main")));
    const QString waiting =
        cooking ? QStringLiteral("orders-still-cooking-close") : QStringLiteral("cash-payment-confirm");
    QTRY_VERIFY(app.find(waiting) && checkoutSurface(app));
    // The answer is given in the same turn as the page goes.
    QWidget* answer = app.find(waiting);
    QTest::mouseClick(answer, Qt::LeftButton, {}, answer->rect().center());
    // The two ways to lose the page: signing out changes the session state and leaves the
    // navigation to the app, while go() replaces the route directly.
    if (signOut) {
      corvel::test::setSignedOutState(*app.container);
    } else {
      app.router->go(QStringLiteral("/home"));
    }
    // The checks come after the page is destroyed and the app has settled, so that a dialog or
    // request produced late by the resumed action would still be caught.
    QTRY_VERIFY(!page);
    app.settle();
    QTRY_VERIFY(!OverlayHost::of(app.window.get())->topRoute());
    QCOMPARE(postsTo(app, checkout3), 0);
  }

  // With the seeded order unfinished, the question comes before any money is asked for. Declining
  // it must send nothing and leave the button usable for another try.
  void cookingOrdersAskFirst() {
    ScreenFixture app(checkoutOptions(true));
    open(app, "session-3");
    QVERIFY(app.click(QStringLiteral("checkout-main")));
    QTRY_VERIFY(app.find(QStringLiteral("orders-still-cooking-text")) && checkoutSurface(app));
    QCOMPARE(app.find<QLabel>(QStringLiteral("orders-still-cooking-text"))->text(),
             QStringLiteral("This table still has 1 unfinished order(s). Close anyway?"));
    QVERIFY(app.click(QStringLiteral("orders-still-cooking-cancel")));
    QTRY_VERIFY(!checkoutSurface(app));
    QCOMPARE(postsTo(app, QStringLiteral("/payments")), 0);
    QCOMPARE(postsTo(app, checkout3), 0);
    QVERIFY(mainButton(app)->isEnabled());
  }

  // The order is served, so the cash dialog comes first. Cancelling it must leave the payment
  // unsent, the table open and the button enabled.
  void aCancelledCashDialogSendsNothing() {
    ScreenFixture app(checkoutOptions(true));
    (*seededOrder(app, "order-1042"))["status"] = "SERVED";
    open(app, "session-3");
    QVERIFY(app.click(QStringLiteral("checkout-main")));
    QTRY_VERIFY(app.find(QStringLiteral("cash-payment-cancel")) && checkoutSurface(app));
    QVERIFY(app.click(QStringLiteral("cash-payment-cancel")));
    QTRY_VERIFY(!checkoutSurface(app));
    QCOMPARE(postsTo(app, QStringLiteral("/payments")), 0);
    QCOMPARE(postsTo(app, checkout3), 0);
    QVERIFY(mainButton(app)->isEnabled());
  }

  // Served and paid leaves nothing to ask or collect, so the click goes straight to the checkout
  // POST. The queued 409 answers it, and the page must stay where it is, show a message and enable
  // the button again.
  void aRefusalShowsInTheErrorBar() {
    ScreenFixture app(checkoutOptions(true));
    json& order = *seededOrder(app, "order-1042");
    order["status"] = "SERVED";
    order["payment_status"] = "PAID";
    app.standIn.service().queueReplies(
        "POST", checkout3, {Reply::error(409, QStringLiteral("SESSION_UNPAID_ORDERS"), QStringLiteral("unpaid"))});
    open(app, "session-3");
    QVERIFY(app.click(QStringLiteral("checkout-main")));
    QTRY_VERIFY(app.find(QStringLiteral("checkout-error"))->isVisibleTo(app.window.get()));
    QVERIFY(!app.find<InfoBar>(QStringLiteral("checkout-error"))->message().isEmpty());
    QTRY_VERIFY(mainButton(app)->isEnabled());
    QCOMPARE(app.location(), QStringLiteral("/sessions/session-3/checkout"));
  }

  // Collecting in cash reloads the session's orders with the list and the totals kept on screen
  // until the new orders land.
  void aCashCollectionKeepsTheOrdersShownWhileTheyReload() {
    ScreenFixture app(checkoutOptions(true));
    (*seededOrder(app, "order-1042"))["status"] = "SERVED";
    open(app, "session-3");
    // The hold is set only after open(), so the first load of the orders goes through and the
    // reload after the payment is the request that gets stuck.
    corvel::test::HeldRoute reload(app.standIn.service(), "GET", QStringLiteral("/table-sessions/:sessionId/orders"));
    QVERIFY(app.click(QStringLiteral("checkout-main")));
    QTRY_VERIFY(app.find(QStringLiteral("cash-payment-confirm")) && checkoutSurface(app));
    QVERIFY(app.click(QStringLiteral("cash-payment-confirm")));
    // From here until the release the reload is unanswered, so the visibility checks below look at
    // the page in the middle of loading.
    QVERIFY(reload.waitForRequest());
    app.settle();
    QVERIFY(app.find(QStringLiteral("checkout-orders"))->isVisibleTo(app.window.get()));
    QVERIFY(app.find(QStringLiteral("checkout-totals"))->isVisibleTo(app.window.get()));
    // Answers the held request so that it isn't left waiting when the test ends. The content
    // doesn't matter, as nothing is checked afterwards.
    reload.release(Reply::json(json::object()));
  }

  // The first confirm fails partway because one request is refused, and the second one finishes
  // the job. Across both attempts the first order, the charge and the checkout may each be posted
  // only once, so the retry has to remember what was already paid.
  void aRetryFromTheCashDialogNeverCollectsTwice() {
    ScreenFixture app(checkoutOptions(true));
    // The session holds the first order and the copy below, nothing else the demo seeds.
    json& orders = app.standIn.service().state().data()["orders"];
    // erase() returns the iterator after the removed element, so the loop advances only when it
    // keeps an order.
    for (auto it = orders.begin(); it != orders.end();) {
      if ((*it).value("session_id", "") == "session-5" && (*it)["id"] != "order-1041") {
        it = orders.erase(it);
      } else {
        ++it;
      }
    }
    (*seededOrder(app, "order-1041"))["status"] = "SERVED";
    // A copy by value, not a reference: the push_back below may move the array's elements, and the
    // changed id must not touch the original order.
    json second = *seededOrder(app, "order-1041");
    second["id"] = "order-1041b";
    second["order_number"] = 1043;
    second["total_amount"] = 20000;
    app.standIn.service().state().data()["orders"].push_back(second);
    app.standIn.service().queueReplies("GET", QStringLiteral("/orders/order-1041b/payments"),
                                       {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("x"))});
    open(app, "session-5");
    // A charge is due besides the two orders, which is why one POST to the charge path is expected
    // at the end.
    QCOMPARE(app.find<QLabel>(QStringLiteral("checkout-service-fee"))->text(), QStringLiteral("30.000đ"));
    QVERIFY(app.click(QStringLiteral("checkout-main")));
    QTRY_VERIFY(app.find(QStringLiteral("cash-payment-confirm")) && checkoutSurface(app));
    QVERIFY(app.click(QStringLiteral("cash-payment-confirm")));
    QTRY_VERIFY(app.find<QLabel>(QStringLiteral("cash-payment-error")) &&
                !app.find<QLabel>(QStringLiteral("cash-payment-error"))->text().isEmpty());
    // The dialog stays open after the failure, and its confirm button has to be enabled again
    // before the second click can count.
    QTRY_VERIFY(app.find(QStringLiteral("cash-payment-confirm"))->isEnabled());
    QVERIFY(app.click(QStringLiteral("cash-payment-confirm")));
    QTRY_COMPARE(postsTo(app, QStringLiteral("/table-sessions/session-5/checkout")), 1);
    int firstOrderPayments = 0;
    // Counts the payments of the first order alone, since the second order has a payment request
    // of its own.
    for (const auto& request : app.standIn.service().requestsTo("POST", QStringLiteral("/payments"))) {
      firstOrderPayments += request.json().value("order_id", "") == "order-1041" ? 1 : 0;
    }
    QCOMPARE(firstOrderPayments, 1);
    QCOMPARE(postsTo(app, QStringLiteral("/stores/store-demo/table-sessions/session-5/charge/paid")), 1);
  }

  // Cash for the whole table: the dialog asks for what the page says is due, each order is paid
  // with its own amount, then the charge, then the table closes and the page goes back.
  void cashCollectsEachOrderThenChecksOut() {
    ScreenFixture app(checkoutOptions(true));
    json& orders = app.standIn.service().state().data()["orders"];
    // Copied before the loop below erases the orders of session-5, as this order is one of them.
    // The copy is then the template for c1 and c2.
    json order = *seededOrder(app, "order-1041");
    for (auto it = orders.begin(); it != orders.end();) {
      it = (*it).value("session_id", "") == "session-5" ? orders.erase(it) : it + 1;
    }
    order["status"] = "SERVED";
    order["payment_status"] = "PENDING";
    for (const auto& [id, number, total] : {std::tuple{"c1", 71, 50000}, std::tuple{"c2", 72, 30000}}) {
      order["id"] = id;
      order["order_number"] = number;
      order["total_amount"] = total;
      // The copied subtotal belongs to the old total, so it is removed and doesn't contradict the
      // new one.
      order.erase("subtotal");
      orders.push_back(order);
    }
    open(app, "session-5");
    const QString pays = app.find<QLabel>(QStringLiteral("checkout-customer-pays"))->text();
    // Reads the charge from the page and drops the trailing "đ" before parsing, so the expected
    // sum follows whatever charge is shown. With a charge of 30000, the customer pays 50000 +
    // 30000 + 30000 = 110000.
    const std::optional<qint64> charge =
        parseMoneyText(app.find<QLabel>(QStringLiteral("checkout-service-fee"))->text().chopped(1));
    QVERIFY(charge && *charge > 0);
    QCOMPARE(pays, formatMoney(50000 + 30000 + *charge));
    QVERIFY(app.click(QStringLiteral("checkout-main")));
    QTRY_VERIFY(app.find(QStringLiteral("cash-payment-confirm")) && checkoutSurface(app));
    // The dialog must ask for exactly the text the page shows, so the two can't drift apart in
    // amount or format.
    QCOMPARE(app.find<QLabel>(QStringLiteral("cash-payment-due"))->text(), pays);
    QVERIFY(app.click(QStringLiteral("cash-payment-confirm")));
    QTRY_VERIFY(app.find(QStringLiteral("result-dialog-continue")) && checkoutSurface(app));
    QList<std::pair<QString, qint64>> sent;
    for (const auto& request : app.standIn.service().requestsTo("POST", QStringLiteral("/payments"))) {
      sent.push_back({request.jsonText("order_id").value_or(QString()), request.json().value("amount", qint64(0))});
    }
    // The list comparison checks the sequence and the number of payments as well as the amounts.
    // The charge is not among them, because it is settled by its own POST, counted next.
    QCOMPARE(sent, (QList<std::pair<QString, qint64>>{{u"c1"_qs, 50000}, {u"c2"_qs, 30000}}));
    QCOMPARE(postsTo(app, QStringLiteral("/stores/store-demo/table-sessions/session-5/charge/paid")), 1);
    QCOMPARE(postsTo(app, QStringLiteral("/table-sessions/session-5/checkout")), 1);
    QVERIFY(app.click(QStringLiteral("result-dialog-continue")));
    QTRY_COMPARE(app.location(), QStringLiteral("/tables"));
  }

  // While the charge is unknown, so is the amount due, and the button must stay disabled even
  // though the order is ready to be paid. The retry gets the normal answer, since only one refusal
  // was queued, and the button becomes enabled once the fee reads 0đ.
  void aFailedChargeLoadHoldsTheButton() {
    ScreenFixture app(checkoutOptions(true));
    (*seededOrder(app, "order-1042"))["status"] = "SERVED";
    app.standIn.service().queueReplies("GET", QStringLiteral("/stores/store-demo/table-sessions/session-3/charge"),
                                       {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("x"))});
    open(app, "session-3");
    QCOMPARE(app.find<QLabel>(QStringLiteral("checkout-service-fee"))->text(), QStringLiteral("—"));
    QVERIFY(!mainButton(app)->isEnabled());
    QVERIFY(app.click(QStringLiteral("checkout-fee-retry")));
    QTRY_COMPARE(app.find<QLabel>(QStringLiteral("checkout-service-fee"))->text(), QStringLiteral("0đ"));
    QVERIFY(mainButton(app)->isEnabled());
  }
};

// These classes declare Q_OBJECT inside a .cpp, so the .moc include at the end is needed for their
// meta-object code and has to stay below the class definitions.
CORVEL_TEST(CheckoutAmountsTest);
CORVEL_TEST(SessionCheckoutScreenTest);
CORVEL_TEST(TableSessionRepositoryTest);

#include "tst_session_checkout.moc"
