#include "app/features/payments/payment_confirm_screen.h"
#include "app/features/payments/refund_dialog.h"
#include "app/ui/app_text_field.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/secondary_button.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"
#include "tests/support/unnamed_elements.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace {

// Used both to open the screen and to compare with the location afterwards, so an equal value
// means the screen was not left.
const QString confirmLocation = QStringLiteral("/payments/p1/confirm?orderId=order-1041");
const QString refundPath = QStringLiteral("/payments/p1/refund");
// The order matters: actionsShown walks this list and the result is compared as a list, so the
// expected actions in the test rows must follow the same order.
const QStringList actionKeys{"payment-cash-note", "payment-confirm-cash", "payment-transaction-field",
                             "payment-confirm-payment", "payment-refund"};

// The order id matches the one in confirmLocation, and the amount of 120000 is what later checks
// expect as "120.000đ" and as the whole refund.
json seededPayment(const char* id, const char* method, const char* status) {
  return {{"id", id},         {"order_id", "order-1041"}, {"method", method},
          {"amount", 120000}, {"status", status},         {"created_at", "2025-03-01T08:15:00Z"}};
}

// Replaces the whole list instead of adding to it. Call it before the screen is opened, so that
// the first load already gets these payments.
void seedPayments(ScreenFixture& f, json payments) { f.standIn->state().data()["payments"] = std::move(payments); }

// A missing widget and a hidden one both give false, so a test can't tell the two apart through
// this helper.
bool shownNow(ScreenFixture& f, const QString& key) {
  QWidget* widget = f.find(key);
  return widget && widget->isVisible();
}

QStringList actionsShown(ScreenFixture& f) {
  QStringList shown;
  for (const QString& key : actionKeys) {
    if (shownNow(f, key)) shown.push_back(key);
  }
  return shown;
}

// Lists the toasts on the host right now. Comparing the whole list therefore checks the number of
// messages as well as their text.
QStringList toastMessages(ScreenFixture& f) {
  QStringList messages;
  for (Toast* toast : OverlayHost::of(f.window.get())->toasts()) messages.push_back(toast->bar()->title());
  return messages;
}

// Gives null while the route is still opening or is showing a snapshot, and also when the top
// surface is of another type. That lets QTRY_VERIFY(refundOnTop(f)) double as a wait until the
// dialog can be used.
RefundDialog* refundOnTop(ScreenFixture& f) {
  ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  return qobject_cast<RefundDialog*>(route->surface());
}

// Gives one entry for each POST in the order of the log. A request without the key adds an empty
// string, so positions still match the requests.
QStringList refundKeysSent(ScreenFixture& f) {
  QStringList keys;
  for (const Request& request : f.standIn->requestsTo("POST", refundPath)) {
    keys.push_back(request.jsonText("client_request_id").value_or(QString()));
  }
  return keys;
}

// Opens the screen and waits until the payment (or the lack of it) is shown.
bool openConfirm(ScreenFixture& f, const QString& location = confirmLocation) {
  f.go(location);
  // The not-found state ends the wait too, so true means only that loading has finished. Callers
  // that need the payment itself must check for the card.
  return QTest::qWaitFor(
      [&f] { return shownNow(f, QStringLiteral("payment-card")) || shownNow(f, QStringLiteral("payment-not-found")); });
}

}  // namespace

// The payment confirm screen: what each payment offers, confirmation and refund on the stand-in.
class PaymentConfirmScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once, before the first test function.
  void initTestCase() { test::trustTestCa(); }

  // A row with no press checks only what is shown. A row with a press but nothing sent expects a
  // refusal on the screen, and a row with both expects a request followed by a move to the orders.
  void theActionFollowsTheStatusAndMethod_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("press");  // empty: nothing pressed
    QTest::addColumn<QString>("sent");   // the transaction id sent; empty: no request
    QTest::addColumn<QString>("toast");
    // The method is seeded in mixed case: "Cash" must still offer the cash actions and be
    // confirmed with the transaction id "CASH".
    QTest::newRow("pending Cash") << "PENDING"
                                  << "Cash" << QStringList{"payment-cash-note", "payment-confirm-cash"} << ""
                                  << "payment-confirm-cash"
                                  << "CASH"
                                  << "Payment confirmed";
    const QStringList typedActions{"payment-transaction-field", "payment-confirm-payment"};
    // Three spaces are not an empty string, so the test does type them. The screen has to treat
    // them as blank and ask for an id.
    QTest::newRow("pending transfer, blank id") << "PENDING"
                                                << "TRANSFER" << typedActions << "   "
                                                << "payment-confirm-payment"
                                                << ""
                                                << "Transaction ID required";
    // The spaces around the id are dropped before sending: " TXN-9 " goes out as "TXN-9".
    QTest::newRow("pending transfer, an id") << "PENDING"
                                             << "TRANSFER" << typedActions << " TXN-9 "
                                             << "payment-confirm-payment"
                                             << "TXN-9"
                                             << "Payment confirmed";
    QTest::newRow("paid: refund only") << "PAID"
                                       << "CASH" << QStringList{"payment-refund"} << ""
                                       << ""
                                       << ""
                                       << "";
    QTest::newRow("refunded: none") << "REFUNDED"
                                    << "CASH" << QStringList{} << ""
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("failed: none") << "FAILED"
                                  << "TRANSFER" << QStringList{} << ""
                                  << ""
                                  << ""
                                  << "";
  }
  void theActionFollowsTheStatusAndMethod() {
    QFETCH(QString, status);
    QFETCH(QString, method);
    QFETCH(QStringList, actions);
    QFETCH(QString, typed);
    QFETCH(QString, press);
    QFETCH(QString, sent);
    QFETCH(QString, toast);
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    seedPayments(f, json::array({seededPayment("p1", method.toUtf8().constData(), status.toUtf8().constData())}));
    QVERIFY(openConfirm(f));
    QCOMPARE(f.find<PaymentDetailRow>(QStringLiteral("payment-detail-id"))->value(), QStringLiteral("p1"));
    // The amount keeps dots for thousands and the đ sign although the fixture runs in English.
    QCOMPARE(f.find<PaymentDetailRow>(QStringLiteral("payment-detail-amount"))->value(), QStringLiteral("120.000đ"));
    // The row shows the method in capitals, so a payment seeded as "Cash" reads "CASH".
    QCOMPARE(f.find<PaymentDetailRow>(QStringLiteral("payment-detail-method"))->value(), method.toUpper());
    QCOMPARE(actionsShown(f), actions);
    if (press.isEmpty()) return;

    if (!typed.isEmpty()) QVERIFY(f.type(QStringLiteral("payment-transaction-field"), typed));
    QVERIFY(f.click(press));
    // Refused input: the toast is compared without waiting, the location is unchanged and no PATCH
    // was recorded.
    if (sent.isEmpty()) {
      QCOMPARE(toastMessages(f), QStringList{toast});
      QCOMPARE(f.location(), confirmLocation);
      QVERIFY(f.standIn->requestsTo("PATCH", QStringLiteral("/payments/p1/confirm")).isEmpty());
      return;
    }
    // Wait for the move to the orders first. It marks the end of the confirmation, so the toast
    // and the request log can then be compared directly.
    QTRY_COMPARE(f.location(), QStringLiteral("/orders"));
    QCOMPARE(toastMessages(f), QStringList{toast});
    const QList<Request> confirms = f.standIn->requestsTo("PATCH", QStringLiteral("/payments/p1/confirm"));
    // One press must give exactly one confirmation; this also guards the call to first() below.
    QCOMPARE(confirms.size(), 1);
    QCOMPARE(confirms.first().jsonText("transaction_id"), std::optional(sent));
  }

  // The same status is read in two languages, which shows that the label follows the fixture's
  // locale: PENDING gives "Chưa thu" in Vietnamese and "Unpaid" in English.
  void theBadgeReadsAsAPayment_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("label");
    QTest::newRow("pending, vi") << "PENDING" << QLocale(QLocale::Vietnamese) << "Chưa thu";
    QTest::newRow("pending, en") << "PENDING" << QLocale(QLocale::English) << "Unpaid";
    QTest::newRow("paid, vi") << "PAID" << QLocale(QLocale::Vietnamese) << "Đã thu";
    QTest::newRow("paid, en") << "PAID" << QLocale(QLocale::English) << "Collected";
  }
  void theBadgeReadsAsAPayment() {
    QFETCH(QString, status);
    QFETCH(QLocale, locale);
    QFETCH(QString, label);
    ScreenFixture f(ScreenOptions{.locale = locale});
    seedPayments(f, json::array({seededPayment("p1", "CASH", status.toUtf8().constData())}));
    QVERIFY(openConfirm(f));
    QCOMPARE(f.find<StatusBadge>(QStringLiteral("payment-status-badge"))->chip()->label(), label);
  }

  // The found column tells whether the payment card is expected. In both outcomes no action may be
  // shown.
  void nothingIsShownOrActedOnInPlaceOfThePayment_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<bool>("found");
    QTest::newRow("an id not in the list")
        << "/payments/p9/confirm?orderId=order-1041"
        << QStringList(test::everyPermission.begin(), test::everyPermission.end()) << false;
    // p1 is in the seeded list, yet without an order id the screen must end in the not-found
    // state.
    QTest::newRow("no order id") << "/payments/p1/confirm?orderId="
                                 << QStringList(test::everyPermission.begin(), test::everyPermission.end()) << false;
    // The payment itself stays readable with these permissions; only its actions are withheld.
    QTest::newRow("without payments") << confirmLocation << QStringList{"orders", "tables"} << true;
  }
  void nothingIsShownOrActedOnInPlaceOfThePayment() {
    QFETCH(QString, location);
    QFETCH(QStringList, permissions);
    QFETCH(bool, found);
    ScreenFixture f(ScreenOptions{.permissions = PermissionSet(permissions.begin(), permissions.end()),
                                  .locale = QLocale(QLocale::English)});
    // Both seeded payments would offer an action, confirming for p1 and refunding for p2. If the
    // screen fell back to another payment when p9 is asked for, actionsShown would reveal it.
    seedPayments(f, json::array({seededPayment("p1", "CASH", "PENDING"), seededPayment("p2", "CASH", "PAID")}));
    QVERIFY(openConfirm(f, location));
    QCOMPARE(shownNow(f, QStringLiteral("payment-card")), found);
    QCOMPARE(actionsShown(f), QStringList{});
    if (!found) {
      auto* title = f.find<QLabel>(QStringLiteral("empty-state-title"));
      QVERIFY(title && title->isVisible());
      QCOMPARE(title->text(), QStringLiteral("Payment not found."));
    }
    // This is the path that an empty order id would produce. It must not be requested in any of
    // the rows.
    QVERIFY(f.standIn->requestsTo("GET", QStringLiteral("/orders//payments")).isEmpty());
  }

  // Covers a payment that looked collectable when the screen loaded but is refused by the service
  // on confirmation.
  void aFailedConfirmationReloadsThePaymentsAndSaysWhy() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    seedPayments(f, json::array({seededPayment("p1", "CASH", "PENDING")}));
    QVERIFY(openConfirm(f));
    for (json& order : f.standIn->state().data()["orders"]) {
      if (order.value("id", "") == "order-1041") order["status"] = "CANCELLED";
    }
    // Counted before the click, so the reload shows up as an increase however many loads the
    // opening took.
    const qsizetype loads = f.standIn->requestsTo("GET", QStringLiteral("/orders/order-1041/payments")).size();
    QVERIFY(f.click(QStringLiteral("payment-confirm-cash")));
    QTRY_COMPARE(toastMessages(f),
                 QStringList{"This order was cancelled, so it can't be paid. Please refresh the screen."});
    // The reload is awaited separately because the toast alone does not prove that the request has
    // gone out.
    QTRY_VERIFY(f.standIn->requestsTo("GET", QStringLiteral("/orders/order-1041/payments")).size() > loads);
    // After the failure the screen must be usable again: not busy, with the button enabled and the
    // location unchanged.
    QVERIFY(!f.find<PaymentConfirmScreen>(QStringLiteral("payment-confirm-screen"))->busy());
    QVERIFY(f.find(QStringLiteral("payment-confirm-cash"))->isEnabled());
    QCOMPARE(f.location(), confirmLocation);
  }

  // Each of the two screens is opened once alone and once over the history, since the target of
  // the back button depends on what lies beneath.
  void backLeavesToWhatIsUnderOrToTheOrders_data() {
    QTest::addColumn<QString>("under");  // empty: opened alone
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("back");
    QTest::newRow("confirm, alone") << "" << confirmLocation << "payment-confirm-back";
    QTest::newRow("confirm, over the history") << "/history" << confirmLocation << "payment-confirm-back";
    QTest::newRow("collect, alone") << ""
                                    << "/payments/collect/order-1041"
                                    << "collect-pay-back";
    QTest::newRow("collect, over the history") << "/history"
                                               << "/payments/collect/order-1041"
                                               << "collect-pay-back";
  }
  // An empty under column opens the screen with go, leaving nothing to return to, so back must
  // lead to /orders. Otherwise push lays the screen over the first location, and back must return
  // there.
  void backLeavesToWhatIsUnderOrToTheOrders() {
    QFETCH(QString, under);
    QFETCH(QString, screen);
    QFETCH(QString, back);
    ScreenFixture f;
    if (under.isEmpty()) {
      f.go(screen);
    } else {
      f.go(under);
      f.push(screen);
    }
    QCOMPARE(f.location(), screen);
    QVERIFY(f.click(back));
    QTRY_COMPARE(f.location(), under.isEmpty() ? QStringLiteral("/orders") : under);
  }

  // Covers a refund that the service records although its reply never arrives. The dialog has to
  // stay open with its text and key, so that a second submit is recognised as the same refund.
  void aLostRefundReplyIsRetriedUnderTheSameKey() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    seedPayments(f, json::array({seededPayment("p1", "CASH", "PAID")}));
    QVERIFY(openConfirm(f));
    QVERIFY(f.click(QStringLiteral("payment-refund")));
    QTRY_VERIFY(refundOnTop(f));
    RefundDialog* dialog = refundOnTop(f);
    const QString unnamed = test::unnamedElementsReport(dialog);
    // Passes the report on as the failure message, so a failing run lists the elements concerned.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
    auto* amount = dialog->findChild<AppTextField*>(QStringLiteral("refund-amount-field"));
    // The dialog opens with the full amount of the payment already filled in and grouped by
    // thousands.
    QCOMPARE(amount->text(), QStringLiteral("120.000"));
    QVERIFY(f.type(QStringLiteral("refund-amount-field"), QString()));  // emptied: the whole amount
    QVERIFY(f.type(QStringLiteral("refund-reason-field"), QStringLiteral("doi mon")));
    // Set for one request only: the first submit loses its reply after the refund was processed,
    // while the second gets a normal answer.
    f.standIn->dropAfterProcessing("POST", refundPath, 1);

    QVERIFY(f.click(QStringLiteral("refund-submit")));
    QTRY_COMPARE(toastMessages(f).size(), 1);
    // The same pointer shows that the dialog was kept, not closed and opened again; a new one
    // would carry a new key.
    QCOMPARE(refundOnTop(f), dialog);
    QVERIFY(!dialog->submitting());
    QCOMPARE(dialog->findChild<AppTextField*>(QStringLiteral("refund-reason-field"))->text(),
             QStringLiteral("doi mon"));

    QVERIFY(f.click(QStringLiteral("refund-submit")));
    QTRY_COMPARE(f.location(), QStringLiteral("/orders"));
    // Uses contains because the toast of the failed first attempt may still be on the host.
    QVERIFY(toastMessages(f).contains(
        QStringLiteral("This refund was already recorded on the previous attempt — nothing extra was refunded.")));
    const QList<Request> sent = f.standIn->requestsTo("POST", refundPath);
    QCOMPARE(sent.size(), 2);
    const QStringList keys = refundKeysSent(f);
    QCOMPARE(keys.at(0), keys.at(1));
    // Needed beside the comparison above: refundKeysSent turns a missing key into an empty string,
    // and two empty strings would also be equal.
    QVERIFY(!keys.at(0).isEmpty());
    // Both bodies must match in full. The emptied amount field is sent as 120000, the whole
    // payment, on the first try and on the retry.
    for (const Request& request : sent) {
      QCOMPARE(request.json(),
               (json{{"amount", 120000}, {"reason", "doi mon"}, {"client_request_id", keys.at(0).toStdString()}}));
    }
  }

  // Follows the key through three stages: a cancelled dialog, a new dialog whose refund is
  // refused, and a corrected refund sent from that same dialog.
  void eachDialogHasItsKeyAndAConflictRenewsIt() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    seedPayments(f, json::array({seededPayment("p1", "CASH", "PAID")}));
    QVERIFY(openConfirm(f));
    auto* refund = f.find<SecondaryButton>(QStringLiteral("payment-refund"));
    QVERIFY(f.click(QStringLiteral("payment-refund")));
    QTRY_VERIFY(refundOnTop(f));
    // Calls the button itself, so the second activation reaches the screen although the dialog
    // lies on top.
    refund->activate();  // a second tap while the dialog is open
    f.settle();
    // A second dialog would make this 2.
    QCOMPARE(OverlayHost::of(f.window.get())->routes().size(), 1);
    // The key is copied as text before the cancel, because the dialog must not be used once its
    // route is gone.
    const QString firstKey = refundOnTop(f)->key().key();
    QVERIFY(f.click(QStringLiteral("refund-cancel")));
    QTRY_VERIFY(OverlayHost::of(f.window.get())->routes().isEmpty());
    QVERIFY(!f.find<PaymentConfirmScreen>(QStringLiteral("payment-confirm-screen"))->refundOpen());
    QCOMPARE(f.location(), confirmLocation);
    QVERIFY(refundKeysSent(f).isEmpty());

    QVERIFY(f.click(QStringLiteral("payment-refund")));
    QTRY_VERIFY(refundOnTop(f));
    RefundDialog* dialog = refundOnTop(f);
    const QString secondKey = dialog->key().key();
    QVERIFY(secondKey != firstKey);
    // 200000 is more than the 120000 paid, so the service's limit is reached while the dialog
    // stays open.
    QVERIFY(f.type(QStringLiteral("refund-amount-field"), QStringLiteral("200000")));
    QVERIFY(f.click(QStringLiteral("refund-submit")));
    QTRY_COMPARE(toastMessages(f), QStringList{"The refund cannot be more than the customer paid."});
    QCOMPARE(refundOnTop(f), dialog);
    // The refusal must renew the key. Sent under the old one, the corrected amount would count as
    // a repeat of the refused request.
    QVERIFY(dialog->key().key() != secondKey);

    QVERIFY(f.type(QStringLiteral("refund-amount-field"), QStringLiteral("20000")));
    QVERIFY(f.click(QStringLiteral("refund-submit")));
    QTRY_COMPARE(f.location(), QStringLiteral("/orders"));
    QVERIFY(toastMessages(f).contains(QStringLiteral("Refund issued")));
    const QStringList keys = refundKeysSent(f);
    // Two requests in all: the refused one under secondKey and the corrected one under its
    // replacement. The key of the cancelled dialog was not sent.
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.at(0), secondKey);
    QVERIFY(keys.at(1) != secondKey);
    QCOMPARE(f.standIn->requestsTo("POST", refundPath).last().json().value("amount", 0), 20000);
  }
};

CORVEL_TEST(PaymentConfirmScreenTest);

#include "tst_payment_confirm_screen.moc"
