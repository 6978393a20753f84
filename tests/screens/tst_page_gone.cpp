#include "app/features/tables/cart_model.h"
#include "app/shell/accepting_orders.h"
#include "app/features/tables/table_order_screen.h"
#include "app/auth/auth_status.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "tests/support/page_gone.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QMenu>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::PageGoneCase;
using corvel::test::ScreenFixture;
using nlohmann::json;

namespace page_gone_test {

void seedDetailOrder(ScreenFixture& f) {
  f.standIn->state().data()["orders"].push_back(
      {{"id", "d1"},
       {"store_id", "store-demo"},
       {"order_number", 51},
       {"table_number", "4"},
       {"created_at", "2026-03-01T08:15:00Z"},
       {"status", "PENDING"},
       {"payment_status", "PENDING"},
       {"total_amount", 120000},
       {"items", json::array({{{"id", "i1"},
                               {"item_name", "Phở"},
                               {"status", "PENDING"},
                               {"item_price", 60000},
                               {"quantity", 2}}})}});
}

// Replaces all payments with this one. Its id and order id have to match the location the rows
// open, "/payments/p1/confirm?orderId=order-1041".
void seedCashPayment(ScreenFixture& f) {
  f.standIn->state().data()["payments"] = json::array({{{"id", "p1"},
                                                        {"order_id", "order-1041"},
                                                        {"method", "Cash"},
                                                        {"amount", 120000},
                                                        {"status", "PENDING"},
                                                        {"created_at", "2025-03-01T08:15:00Z"}}});
}

void seedWaitingDelivery(ScreenFixture& f) {
  // A delivery is a remote order of the store.
  f.standIn->state().data()["orders"] = json::array({{{"id", "o1"},
                                                      {"store_id", "store-demo"},
                                                      {"order_number", 7},
                                                      {"status", "READY"},
                                                      {"payment_status", "PAID"},
                                                      {"total_amount", 125000},
                                                      {"is_remote", true},
                                                      {"customer_name", "Hà"},
                                                      {"customer_phone", "0912"},
                                                      {"items", json::array()},
                                                      {"created_at", "2026-03-01T08:15:00Z"}}});
}

// The creation time is taken from the clock, two minutes back, so the order is equally recent
// whenever the test runs. Its item is already PREPARING, the state from which the row presses
// "portion-done".
void seedKitchenOrder(ScreenFixture& f) {
  const QString created = QDateTime::currentDateTimeUtc().addSecs(-120).toString(Qt::ISODate);
  f.standIn->state().data()["orders"] = json::array(
      {{{"id", "k1"},
        {"store_id", "store-demo"},
        {"order_number", "k1"},
        {"status", "PREPARING"},
        {"table_number", "5"},
        {"created_at", created.toStdString()},
        {"items", json::array({{{"id", "k1-a"}, {"item_name", "Phở"}, {"status", "PREPARING"}, {"quantity", 1}}})}}});
}

// The id "1" becomes part of the element key that the row presses, "leave-request-1".
void seedPendingLeave(ScreenFixture& f) {
  f.standIn->queueReplies("GET", QStringLiteral("/me/leave-requests"),
                          {Reply::json(json::array({{{"id", "1"}, {"status", "PENDING"}}}))});
}

// An order of table 7; the shared table number is what brings several of them onto one table card.
// The id doubles as the order number, and the creation time is now, so the order does not age with
// the test.
json tableSevenOrder(const char* id, const char* status) {
  return {{"id", id},
          {"store_id", "store-demo"},
          {"order_number", id},
          {"table_number", "7"},
          {"status", status},
          {"payment_status", "PENDING"},
          {"total_amount", 10000},
          {"is_remote", false},
          {"items", json::array()},
          {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}};
}

// Two orders are needed: the step or cancellation of the second is what shows that the run went on
// after the card had gone.
void seedTableSevenPending(ScreenFixture& f) {
  f.standIn->state().data()["orders"] = json::array({tableSevenOrder("t1", "PENDING"), tableSevenOrder("t2", "PENDING")});
}

// Each order with its pending cash payment: the run confirms them in turn.
void seedTableSevenReady(ScreenFixture& f) {
  f.standIn->state().data()["orders"] = json::array({tableSevenOrder("t1", "READY"), tableSevenOrder("t2", "READY")});
  json payments = json::array();
  for (const char* id : {"t1", "t2"}) {
    // The payment id is "p" plus the order id, so "t2" gets "pt2", the id bothTableOrdersPaid()
    // expects in the request path.
    payments.push_back({{"id", std::string("p") + id},
                        {"order_id", id},
                        {"method", "CASH"},
                        {"amount", 10000},
                        {"status", "PENDING"},
                        {"created_at", "2026-03-01T08:15:00Z"}});
  }
  f.standIn->state().data()["payments"] = payments;
}

// Builds on seedCashPayment(), which has to run first because it creates the array whose entry 0
// is changed here. As PAID, the payment can be refunded instead of confirmed.
void seedPaidPayment(ScreenFixture& f) {
  seedCashPayment(f);
  f.standIn->state().data()["payments"][0]["status"] = "PAID";
}

json* seededOrder(ScreenFixture& f, const std::string& id) {
  for (json& order : f.standIn->state().data()["orders"]) {
    if (order.value("id", "") == id) return &order;
  }
  return nullptr;
}

// Session 3's one order served, so that its checkout asks for cash without the cooking question.
void seedServedSessionThree(ScreenFixture& f) {
  if (json* order = seededOrder(f, "order-1042")) (*order)["status"] = "SERVED";
}

// Session 3 with nothing left to collect: the checkout closes the table at once.
void seedPaidSessionThree(ScreenFixture& f) {
  if (json* order = seededOrder(f, "order-1042")) {
    (*order)["status"] = "SERVED";
    (*order)["payment_status"] = "PAID";
  }
}

// No shift is running and none is open, so the page offers to clock in; the row for clocking out
// needs no such seed.
void seedOffShift(ScreenFixture& f) {
  f.standIn->route("GET", QStringLiteral("/attendance/me"),
                   [](const devservice::Request&) { return Reply::json({{"on_shift", false}, {"open", nullptr}}); });
}

// A past shift that was never clocked out. The figures agree with each other: 08:00 to 17:00 is
// nine hours, or 540 minutes. typeClaimTime() then enters a time other than the guessed one.
void seedClaim(ScreenFixture& f) {
  f.standIn->route("GET", QStringLiteral("/attendance/me"), [](const devservice::Request&) {
    return Reply::json({{"on_shift", false},
                        {"needs_claim", json::array({{{"id", "a1"},
                                                      {"work_date", "2024-05-01"},
                                                      {"clock_in_at", "2024-05-01T08:00:00"},
                                                      {"guessed_clock_out_at", "2024-05-01T17:00:00"},
                                                      {"minutes_worked", 540}}})}});
  });
}

// Presses the element once it shows (QTRY_VERIFY tests its expression once more after it held).
bool pressOnce(ScreenFixture& f, const QString& key) {
  // Remembers the successful click: once it is true the condition holds without another click, so
  // a switch is not turned back and a dialog button is not pressed twice. The result is false if
  // no click succeeds within the default wait of qWaitFor().
  bool pressed = false;
  return QTest::qWaitFor([&] { return pressed || (pressed = f.click(key)); });
}

// The first item's menu, then its first next status.
void pickItemStatus(ScreenFixture& f) {
  // The checks in these helpers return from the helper alone when they fail: the failure is
  // recorded, but the caller carries on, so a later message may only be a consequence of the
  // first.
  QWidget* line = nullptr;
  QTRY_VERIFY((line = f.find(u"order-item:i1"_qs)));
  QWidget* more = line->findChild<QWidget*>(u"order-item-menu"_qs);
  QVERIFY(more);
  QTRY_VERIFY(more->isVisible());
  QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
  QMenu* menu = nullptr;
  // The menu is looked up as a child of the button and may not be there directly after the click,
  // hence the wait.
  QTRY_VERIFY((menu = more->findChild<QMenu*>()));
  // Triggering the action runs it without a click on the popup. This is already what sends the
  // write, so rows that use this hook have no presses of their own.
  menu->actions().first()->trigger();
}

// Puts the dish straight into the cart model instead of going through the menu's controls, since
// only the sending of the order is under test.
void addOneDish(ScreenFixture& f) {
  TableOrderScreen* screen = nullptr;
  // The cast gives null while another page is on top, and && then keeps shownDishes() from being
  // called on it. The wait goes on until the screen is there and its dishes have loaded.
  QTRY_VERIFY((screen = qobject_cast<TableOrderScreen*>(f.topPage())) && !screen->shownDishes().isEmpty());
  for (const Dish& dish : screen->shownDishes()) {
    if (dish.id == QStringLiteral("dish-mooncake")) screen->cart()->addCartLine(CartLine{dish, 1, {}, {}});
  }
  // Fails here if the menu has no "dish-mooncake", instead of later at a send button with an empty
  // cart behind it.
  QCOMPARE(screen->cart()->lines().size(), 1);
}

// Opens the claim form and fills it in, which leaves only the submit button to the row. The field
// is waited for because the form appears after the press.
void typeClaimTime(ScreenFixture& f) {
  QVERIFY(pressOnce(f, u"clockout-claim-open"_qs));
  QTRY_VERIFY(f.find(u"clockout-claim-time"_qs) && f.find(u"clockout-claim-time"_qs)->isVisible());
  QVERIFY(f.type(u"clockout-claim-time"_qs, u"18:30"_qs));
}

// Goes to the staff member's own deliveries first, where the return button is, then fills in the
// reason so that the row only has to submit.
void typeReturnReason(ScreenFixture& f) {
  QVERIFY(pressOnce(f, u"deliveries-view-mine"_qs));
  QVERIFY(pressOnce(f, u"delivery-return"_qs));
  QWidget* field = nullptr;
  QTRY_VERIFY((field = f.find(u"return-delivery-reason"_qs)) && field->isVisible());
  // The keyed element wraps the real editor, so the text goes into the QPlainTextEdit inside it.
  auto* edit = field->findChild<QPlainTextEdit*>();
  QVERIFY(edit);
  edit->insertPlainText(u"khach huy"_qs);
}

// Tomorrow's card may lie in next week.
void openTomorrowsDecline(ScreenFixture& f) {
  // Either element shows that the week has loaded. Without this wait, a week still loading would
  // look like one without tomorrow's card, and the next line would page forward too early.
  QTRY_VERIFY(f.find(u"week-assignment-list"_qs) || f.find(u"my-shifts-empty"_qs));
  // Only needed when today is the last day of the shown week; on other days the card is already
  // there.
  if (!f.find(u"assignment-card-assignment-tomorrow"_qs)) QVERIFY(pressOnce(f, u"week-next"_qs));
  QWidget* card = nullptr;
  QTRY_VERIFY((card = f.find(u"assignment-card-assignment-tomorrow"_qs)));
  QWidget* decline = nullptr;
  // Searched for within tomorrow's card, so that the decline button of another assignment is not
  // pressed. The click opens the dialog that the row then confirms.
  QTRY_VERIFY((decline = card->findChild<QWidget*>(u"assignment-decline"_qs)) && decline->isVisible());
  QTest::mouseClick(decline, Qt::LeftButton, {}, decline->rect().center());
}

// Every order of table 7 got the step, though the card went after the first.
void bothTableOrdersStepped(ScreenFixture& f) {
  // The order matters: t2 is stepped after t1, so once its request has arrived the one for t1 is
  // on record too and needs no wait of its own. Exactly one each also rules out a repeated step.
  QTRY_COMPARE(f.standIn->requestsTo("PATCH", u"/orders/t2/status"_qs).size(), qsizetype(1));
  QCOMPARE(f.standIn->requestsTo("PATCH", u"/orders/t1/status"_qs).size(), qsizetype(1));
}

// The cancellation of t2 follows the held one of t1, so its arrival shows that the run outlived
// the page.
void bothTableOrdersCancelled(ScreenFixture& f) {
  QTRY_COMPARE(f.standIn->requestsTo("POST", u"/orders/t2/cancel"_qs).size(), qsizetype(1));
}

void bothTableOrdersPaid(ScreenFixture& f) {
  QTRY_COMPARE(f.standIn->requestsTo("PATCH", u"/payments/pt2/confirm"_qs).size(), qsizetype(1));
  QCOMPARE(f.standIn->requestsTo("PATCH", u"/payments/pt1/confirm"_qs).size(), qsizetype(1));
}

// The payment made while the page went is confirmed all the same.
void theCreatedPaymentIsConfirmed(ScreenFixture& f) {
  // The id "held-1" is found only in createdPayment, so this request proves that the held reply
  // was read and acted upon.
  QTRY_COMPARE(f.standIn->requestsTo("PATCH", u"/payments/held-1/confirm"_qs).size(), qsizetype(1));
}

// The service's answer to a new payment, used as the held reply. The payment is still PENDING,
// which is why a confirmation has to follow.
const Reply createdPayment = Reply::json({{"payment",
                                           {{"id", "held-1"},
                                            {"order_id", "order-1041"},
                                            {"method", "CASH"},
                                            {"amount", 120000},
                                            {"status", "PENDING"},
                                            {"created_at", "2026-03-01T08:15:00Z"}}}},
                                         201);

// The charge is known before the checkout's button acts.
void waitForTheCharge(ScreenFixture& f) {
  // The label shows "…" until the charge is known. A press before that would not lead to the held
  // request, so the text is waited for and not just the label.
  QTRY_VERIFY(f.find<QLabel>(u"checkout-service-fee"_qs) &&
              f.find<QLabel>(u"checkout-service-fee"_qs)->text() != u"…"_qs);
}

// The switch acts once the store's flag is known.
void waitForTheStoreFlag(ScreenFixture& f) {
  (void)test::runTask(f.container->future(acceptingOrdersProvider));
  // The future has delivered the flag by now; settling gives the page a chance to take it up
  // before the presses begin.
  f.settle();
}

// Shared by the rows that end in a refusal, to take the error path as well: there the reply brings
// a message for a page that is no longer there.
const Reply refused = Reply::error(409, QStringLiteral("CONFLICT"), QStringLiteral("refused"));

// Once the chat's first load has marked the conversation read, a message in the composer.
void typeSupportMessage(ScreenFixture& f) {
  // Two reads are expected, the chat's and the notices'. Waiting for both keeps them apart from
  // the send that the row is about to hold.
  QTRY_COMPARE(f.standIn->requestsTo("POST", QStringLiteral("/me/support/read")).size(), 2);
  QVERIFY(f.type(QStringLiteral("support-composer"), QStringLiteral("Xin chao")));
}

// The service asks the demo staff member to accept new terms: the router keeps them on "/consent".
void requireTerms(ScreenFixture& f) {
  // Set in two places: in the service's data, so that a fresh answer about the staff member says
  // the same, and in the provider below, so that the router reacts now.
  for (json& staff : f.standIn->state().data()["staff"]) {
    if (staff.value("id", "") == test::StandIn::demoStaffId) staff["terms_required"] = true;
  }
  f.container->notifier(termsRequiredProvider).set(true);
  f.settle();
}

// A terms acceptance that lands after the sign-out: new tokens of the staff member signed out.
Reply acceptedTerms() {
  // A complete sign-in answer with tokens, staff member and permissions: everything the app would
  // need to sign the person in again if it acted on the reply.
  return Reply::json({{"access_token", "late-access"},
                      {"refresh_token", "late-refresh"},
                      {"staff", {{"id", "staff-demo"}, {"role", "owner"}, {"store_id", "store-demo"}}},
                      {"permissions", json::array({"orders"})}});
}

// The late acceptance signed nobody in again and stored nothing.
void stillSignedOut(ScreenFixture& f) {
  // Checks the three places where a late sign-in would leave traces: the status, the current staff
  // member and the token store. An empty optional means no stored token at all, which is not the
  // same as an empty string.
  QCOMPARE(f.container->read(authStatusProvider), AuthStatus::unauthenticated);
  QVERIFY(!f.container->read(currentStaffProvider).signedIn());
  QCOMPARE(test::runTask(f.tokens->readAccessToken()), std::optional<QString>());
}

}  // namespace page_gone_test

using namespace page_gone_test;

// Every write a floor screen starts, with the page taken away while the service holds the reply: the
// reply then lands on nothing. A screen adds its writes here as rows (see tests/support/page_gone.h).
class PageGoneTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // Fields a row leaves out keep the defaults of PageGoneCase. Designated initializers have to
  // follow the order in which the fields are declared, so a new row should list them as these do:
  // location, over, prepare, before, presses, method, pattern, away, reply, carriesOn, afterwards.
  void aPageGoneMidRequestTouchesNothing_data() {
    QTest::addColumn<PageGoneCase>("pageCase");
    using Away = PageGoneCase::Away;

    // Base of the order detail rows. `over` names the page beneath the detail, which gives the way
    // back somewhere to lead; the copies below vary how the page goes, the reply, or the write
    // itself.
    const PageGoneCase detailStatus{.location = u"/orders/d1"_qs,
                                    .over = u"/orders"_qs,
                                    .prepare = seedDetailOrder,
                                    .presses = {u"order-status-button"_qs},
                                    .method = "PATCH",
                                    .pattern = u"/orders/:orderId/status"_qs};
    QTest::newRow("order detail: status, back") << detailStatus;
    PageGoneCase detailStatusElsewhere = detailStatus;
    detailStatusElsewhere.away = Away::elsewhere;
    QTest::newRow("order detail: status, elsewhere") << detailStatusElsewhere;
    PageGoneCase detailStatusRefused = detailStatus;
    detailStatusRefused.reply = refused;
    QTest::newRow("order detail: status refused") << detailStatusRefused;

    const PageGoneCase confirmCash{.location = u"/payments/p1/confirm?orderId=order-1041"_qs,
                                   .prepare = seedCashPayment,
                                   .presses = {u"payment-confirm-cash"_qs},
                                   .method = "PATCH",
                                   .pattern = u"/payments/:paymentId/confirm"_qs,
                                   // The confirmation opens on its own, over nothing to go back to.
                                   .away = Away::elsewhere};
    QTest::newRow("payment confirm: cash") << confirmCash;
    PageGoneCase confirmRefused = confirmCash;
    confirmRefused.reply = refused;
    QTest::newRow("payment confirm: cash refused") << confirmRefused;

    QTest::newRow("deliveries: claim") << PageGoneCase{.location = u"/me/deliveries"_qs,
                                                       .prepare = seedWaitingDelivery,
                                                       .presses = {u"delivery-claim"_qs},
                                                       .method = "POST",
                                                       .pattern = u"/stores/:storeId/deliveries/:orderId/claim"_qs};

    QTest::newRow("kitchen: done, sign-out") << PageGoneCase{.location = u"/kitchen"_qs,
                                                             .prepare = seedKitchenOrder,
                                                             .presses = {u"portion-done"_qs},
                                                             .method = "PATCH",
                                                             .pattern = u"/order-items/:itemId/status"_qs,
                                                             .away = Away::signOut};

    QTest::newRow("staff call: handled, sign-out")
        << PageGoneCase{.location = u"/tables"_qs,
                        .presses = {u"goi-nv-xu-ly-table-5"_qs},
                        .method = "POST",
                        .pattern = u"/stores/:storeId/staff-calls/:callId/handle"_qs,
                        .away = Away::signOut};

    // The first press opens the request and the second confirms the cancellation; as in the other
    // rows with several presses, the held write starts with the last one.
    QTest::newRow("leave: cancel") << PageGoneCase{.location = u"/me/leave"_qs,
                                                   .prepare = seedPendingLeave,
                                                   .presses = {u"leave-request-1"_qs, u"leave-cancel-confirm"_qs},
                                                   .method = "POST",
                                                   .pattern = u"/me/leave-requests/:id/cancel"_qs};
    PageGoneCase supportSend;
    supportSend.location = u"/me/support"_qs;
    supportSend.over = u"/me"_qs;
    // The send button needs a text in the composer, which this hook types once the page's own read
    // requests are out.
    supportSend.before = typeSupportMessage;
    supportSend.presses = {u"support-send"_qs};
    supportSend.method = "POST";
    supportSend.pattern = u"/me/support/messages"_qs;
    QTest::newRow("support chat: send, back") << supportSend;
    PageGoneCase supportSendRefused = supportSend;
    // A 503 instead of the shared 409: the send fails because the service is down, not because it
    // turned the message away.
    supportSendRefused.reply = Reply::error(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("down"));
    supportSendRefused.away = Away::elsewhere;
    QTest::newRow("support chat: send refused, elsewhere") << supportSendRefused;
    PageGoneCase supportRead;
    // No presses: opening the chat is enough to send the read requests. Both go to the same
    // address, so both have to be held.
    supportRead.location = u"/me/support"_qs;
    supportRead.method = "POST";
    supportRead.pattern = u"/me/support/read"_qs;
    supportRead.away = Away::signOut;
    supportRead.heldRequests = 2;  // the chat's and the notices'
    QTest::newRow("support chat: mark read, sign-out") << supportRead;

    PageGoneCase itemStatus = detailStatus;
    itemStatus.before = pickItemStatus;
    // Cleared because the hook has already triggered the write. With the inherited press, the
    // order's own status button would be pressed as well.
    itemStatus.presses = {};
    itemStatus.pattern = u"/order-items/:itemId/status"_qs;
    QTest::newRow("order detail: item status") << itemStatus;
    PageGoneCase itemStatusRefused = itemStatus;
    itemStatusRefused.reply = refused;
    QTest::newRow("order detail: item status refused") << itemStatusRefused;

    PageGoneCase detailCancel = detailStatus;
    // The order of the presses counts: open the dialog, choose a reason, submit.
    detailCancel.presses = {u"order-cancel"_qs, u"cancel-reason-OUT_OF_STOCK"_qs, u"cancel-order-submit"_qs};
    detailCancel.method = "POST";
    detailCancel.pattern = u"/orders/:orderId/cancel"_qs;
    QTest::newRow("order detail: cancel") << detailCancel;
    PageGoneCase detailCancelRefused = detailCancel;
    detailCancelRefused.reply = refused;
    QTest::newRow("order detail: cancel refused") << detailCancelRefused;

    // The detail's Collect Cash opens the collect page: its write is the payment.
    const PageGoneCase collect{.location = u"/payments/collect/order-1041"_qs,
                               .over = u"/orders"_qs,
                               .presses = {u"collect-pay-confirm"_qs},
                               .method = "POST",
                               .pattern = u"/payments"_qs,
                               // The cashier confirms the payment it created, page or not.
                               .reply = createdPayment,
                               .carriesOn = {{"PATCH", u"/payments/:paymentId/confirm"_qs}},
                               .afterwards = theCreatedPaymentIsConfirmed};
    // Collecting cash takes two requests, POST to create the payment and PATCH to confirm it. This
    // row holds the first, so the second has to follow after the page has gone and is listed in
    // carriesOn.
    QTest::newRow("collect payment: created") << collect;
    PageGoneCase collectConfirm = collect;
    collectConfirm.method = "PATCH";
    collectConfirm.pattern = u"/payments/:paymentId/confirm"_qs;
    collectConfirm.reply = test::HeldRoute::plainSuccess();
    collectConfirm.carriesOn = {};
    collectConfirm.afterwards = {};
    QTest::newRow("collect payment: confirmed") << collectConfirm;
    PageGoneCase collectRefused = collectConfirm;
    collectRefused.reply = refused;
    QTest::newRow("collect payment: confirmed, refused") << collectRefused;

    // carriesOn repeats the held request's own pattern: the step for the first order is held, and
    // the one for the second order goes out once the page has left.
    QTest::newRow("table card: whole-table step")
        << PageGoneCase{.location = u"/orders"_qs,
                        .prepare = seedTableSevenPending,
                        .presses = {u"whole-table-button"_qs},
                        .method = "PATCH",
                        .pattern = u"/orders/:orderId/status"_qs,
                        .away = Away::elsewhere,
                        .carriesOn = {{"PATCH", u"/orders/:orderId/status"_qs}},
                        .afterwards = bothTableOrdersStepped};
    // Both payments already exist from the seed, so the run consists of confirmations alone and
    // creates no payment.
    QTest::newRow("table card: cash") << PageGoneCase{.location = u"/orders"_qs,
                                                      .prepare = seedTableSevenReady,
                                                      .presses = {u"pay-all-button"_qs, u"cash-payment-confirm"_qs},
                                                      .method = "PATCH",
                                                      .pattern = u"/payments/:paymentId/confirm"_qs,
                                                      .away = Away::elsewhere,
                                                      .carriesOn = {{"PATCH", u"/payments/:paymentId/confirm"_qs}},
                                                      .afterwards = bothTableOrdersPaid};
    // Leaves by signing out, and still expects the second order's cancellation to be sent.
    QTest::newRow("table card: cancel")
        << PageGoneCase{.location = u"/orders"_qs,
                        .prepare = seedTableSevenPending,
                        .presses = {u"cancel-table-button"_qs, u"cancel-reason-OUT_OF_STOCK"_qs,
                                    u"cancel-order-submit"_qs},
                        .method = "POST",
                        .pattern = u"/orders/:orderId/cancel"_qs,
                        .away = Away::signOut,
                        .carriesOn = {{"POST", u"/orders/:orderId/cancel"_qs}},
                        .afterwards = bothTableOrdersCancelled};

    // Same location as the cash confirmation above, but with a payment already PAID, so the page
    // offers the refund.
    const PageGoneCase refund{.location = u"/payments/p1/confirm?orderId=order-1041"_qs,
                              .prepare = seedPaidPayment,
                              .presses = {u"payment-refund"_qs, u"refund-submit"_qs},
                              .method = "POST",
                              .pattern = u"/payments/:paymentId/refund"_qs,
                              .away = Away::elsewhere};
    QTest::newRow("payment confirm: refund") << refund;
    PageGoneCase refundRefused = refund;
    refundRefused.reply = refused;
    QTest::newRow("payment confirm: refund refused") << refundRefused;

    QTest::newRow("tables: open a session")
        << PageGoneCase{.location = u"/tables"_qs,
                        .presses = {u"table-tile-table-1"_qs, u"open-session-confirm"_qs},
                        .method = "POST",
                        .pattern = u"/table-sessions"_qs,
                        .away = Away::elsewhere};
    // Needs a table with an open session, where the row above needs a free one: the tile of table
    // 5 leads to the session sheet, that of table 1 to the opening dialog.
    QTest::newRow("tables: force close")
        << PageGoneCase{.location = u"/tables"_qs,
                        .presses = {u"table-tile-table-5"_qs, u"session-sheet-close"_qs, u"close-session-confirm"_qs},
                        .method = "PATCH",
                        .pattern = u"/table-sessions/:sessionId/close"_qs,
                        .away = Away::signOut};

    // The order is served but unpaid, so the main button asks for cash and the write to hold is
    // the payment.
    const PageGoneCase checkoutCash{.location = u"/sessions/session-3/checkout"_qs,
                                    .over = u"/tables"_qs,
                                    .prepare = seedServedSessionThree,
                                    .before = waitForTheCharge,
                                    .presses = {u"checkout-main"_qs, u"cash-payment-confirm"_qs},
                                    .method = "POST",
                                    .pattern = u"/payments"_qs};
    QTest::newRow("checkout: cash") << checkoutCash;
    PageGoneCase checkoutCashRefused = checkoutCash;
    checkoutCashRefused.reply = refused;
    checkoutCashRefused.away = Away::signOut;
    QTest::newRow("checkout: cash refused, sign-out") << checkoutCashRefused;
    // With everything paid there is no cash dialog: a single press goes straight to closing the
    // session, so the held request is the checkout and not a payment.
    const PageGoneCase checkout{.location = u"/sessions/session-3/checkout"_qs,
                                .over = u"/tables"_qs,
                                .prepare = seedPaidSessionThree,
                                .before = waitForTheCharge,
                                .presses = {u"checkout-main"_qs},
                                .method = "POST",
                                .pattern = u"/table-sessions/:sessionId/checkout"_qs};
    QTest::newRow("checkout: close") << checkout;
    PageGoneCase checkoutRefused = checkout;
    checkoutRefused.reply = refused;
    checkoutRefused.away = Away::elsewhere;
    QTest::newRow("checkout: close refused, elsewhere") << checkoutRefused;

    // The cart has to be filled first, which addOneDish() does; the press then sends it as one
    // order of the session.
    const PageGoneCase send{.location = u"/sessions/session-3/order"_qs,
                            .over = u"/orders"_qs,
                            .before = addOneDish,
                            .presses = {u"order-send"_qs},
                            .method = "POST",
                            .pattern = u"/table-sessions/:sessionId/orders"_qs};
    QTest::newRow("table order: send") << send;
    PageGoneCase sendRefused = send;
    sendRefused.reply = refused;
    QTest::newRow("table order: send refused") << sendRefused;

    QTest::newRow("deliveries: deliver")
        << PageGoneCase{.location = u"/me/deliveries"_qs,
                        .presses = {u"deliveries-view-mine"_qs, u"delivery-deliver"_qs, u"confirm-delivered-yes"_qs},
                        .method = "POST",
                        .pattern = u"/stores/:storeId/deliveries/:orderId/deliver"_qs,
                        .away = Away::elsewhere};
    // typeReturnReason() has already switched the view and opened the form, so submitting is the
    // only press left.
    QTest::newRow("deliveries: return, refused")
        << PageGoneCase{.location = u"/me/deliveries"_qs,
                        .before = typeReturnReason,
                        .presses = {u"return-delivery-submit"_qs},
                        .method = "POST",
                        .pattern = u"/stores/:storeId/deliveries/:orderId/return"_qs,
                        .reply = refused};

    // The clock flows end in a dialog on the root window, which carries on without the page.
    QTest::newRow("clock in") << PageGoneCase{.location = u"/orders"_qs,
                                              .prepare = seedOffShift,
                                              .presses = {u"clock-in-action"_qs, u"location-disclosure-continue"_qs},
                                              .method = "POST",
                                              .pattern = u"/attendance/clock-in"_qs,
                                              .away = Away::elsewhere};
    QTest::newRow("clock out") << PageGoneCase{.location = u"/me/attendance"_qs,
                                               .presses = {u"my-attendance-end-shift"_qs, u"clock-out-confirm"_qs},
                                               .method = "POST",
                                               .pattern = u"/attendance/clock-out"_qs,
                                               .away = Away::elsewhere};
    QTest::newRow("clock out, refused, sign-out")
        << PageGoneCase{.location = u"/me/attendance"_qs,
                        .presses = {u"my-attendance-end-shift"_qs, u"clock-out-confirm"_qs},
                        .method = "POST",
                        .pattern = u"/attendance/clock-out"_qs,
                        .away = Away::signOut,
                        .reply = refused};
    // The seed supplies the shift without a clock-out, and the hook opens its form and enters the
    // time; the press submits it.
    const PageGoneCase claim{.location = u"/me/attendance"_qs,
                             .prepare = seedClaim,
                             .before = typeClaimTime,
                             .presses = {u"clockout-claim-submit"_qs},
                             .method = "POST",
                             .pattern = u"/attendance/:id/clockout-claim"_qs,
                             .away = Away::elsewhere};
    QTest::newRow("clock-out claim") << claim;
    PageGoneCase claimRefused = claim;
    claimRefused.reply = refused;
    QTest::newRow("clock-out claim refused") << claimRefused;

    // Nothing is typed: the form can be submitted with the values it opens with.
    const PageGoneCase leaveRequest{.location = u"/me/leave"_qs,
                                    .presses = {u"request-leave-button"_qs, u"leave-request-submit"_qs},
                                    .method = "POST",
                                    .pattern = u"/me/leave-requests"_qs,
                                    .away = Away::elsewhere};
    QTest::newRow("leave: request") << leaveRequest;
    PageGoneCase leaveRefused = leaveRequest;
    leaveRefused.reply = refused;
    QTest::newRow("leave: request refused") << leaveRefused;

    // The hook finds tomorrow's assignment and opens the dialog, so the row itself only confirms.
    QTest::newRow("shifts: decline") << PageGoneCase{.location = u"/me/shifts"_qs,
                                                     .before = openTomorrowsDecline,
                                                     .presses = {u"decline-shift-confirm"_qs},
                                                     .method = "POST",
                                                     .pattern = u"/me/assignments/:id/reject"_qs,
                                                     .away = Away::elsewhere};

    // Waits for the store's flag first, because the switch does not act before it is known. The
    // second press confirms the change in a dialog.
    const PageGoneCase accepting{.location = u"/orders"_qs,
                                 .before = waitForTheStoreFlag,
                                 .presses = {u"store-open-switch"_qs, u"store-open-confirm-button"_qs},
                                 .method = "PATCH",
                                 .pattern = u"/stores/:storeId/settings/accepting-orders"_qs,
                                 .away = Away::signOut};
    QTest::newRow("accepting orders: switch") << accepting;
    PageGoneCase acceptingRefused = accepting;
    acceptingRefused.reply = refused;
    QTest::newRow("accepting orders: switch refused") << acceptingRefused;

    // Built field by field: every field of the case is meant.
    PageGoneCase acceptTerms;
    acceptTerms.location = u"/consent"_qs;
    acceptTerms.prepare = requireTerms;
    // Both consents are ticked before the accept button is pressed.
    acceptTerms.presses = {u"consent-terms"_qs, u"consent-privacy"_qs, u"consent-accept"_qs};
    acceptTerms.method = "POST";
    acceptTerms.pattern = u"/me/terms/accept"_qs;
    acceptTerms.away = Away::signOut;
    // The one row whose late reply could change the session: it brings valid-looking tokens after
    // the sign-out, and stillSignedOut() checks that they are ignored.
    acceptTerms.reply = acceptedTerms();
    acceptTerms.afterwards = stillSignedOut;
    QTest::newRow("terms consent: accept, sign-out") << acceptTerms;

    PageGoneCase clockOut;
    // The same write as the "clock out" rows, started from another page with a button of its own,
    // so this entry point is covered separately.
    clockOut.location = u"/me"_qs;
    clockOut.presses = {u"more-clock-out"_qs, u"clock-out-confirm"_qs};
    clockOut.method = "POST";
    clockOut.pattern = u"/attendance/clock-out"_qs;
    clockOut.away = Away::elsewhere;
    QTest::newRow("profile and more: clock out") << clockOut;
  }
  void aPageGoneMidRequestTouchesNothing() {
    QFETCH(PageGoneCase, pageCase);
    // The whole sequence is in the shared helper, so a new write needs just a row above and, where
    // necessary, a hook.
    test::runPageGoneCase(pageCase);
  }
};

CORVEL_TEST(PageGoneTest);

#include "tst_page_gone.moc"
