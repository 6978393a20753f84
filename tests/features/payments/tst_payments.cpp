#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/core/errors/error_message.h"
#include "app/core/json/json_reader.h"
#include "app/features/orders/orders_providers.h"
#include "app/features/payments/cashier_service.h"
#include "app/features/payments/payment.h"
#include "app/features/payments/payment_error_message.h"
#include "app/features/payments/payments_providers.h"
#include "app/features/payments/payments_repository.h"
#include "app/root/root_init.h"
#include "devservice/routes.h"
#include "platform/http/http_error.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using nlohmann::json;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpResponse;

namespace {

json paymentJson(const char* id, const char* method, const char* status, const char* orderId = "order-1041") {
  return {{"id", id},         {"order_id", orderId}, {"method", method},
          {"amount", 120000}, {"status", status},    {"created_at", "2025-03-01T08:15:00Z"}};
}

// Wraps the error without throwing it, since paymentErrorMessage takes an exception_ptr. The body
// carries the code that picks the text.
std::exception_ptr replyError(int status, json body) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  return std::make_exception_ptr(HttpError(HttpErrorType::badReply, {}, QStringLiteral("bad reply"), response));
}

}  // namespace

// Payment records as the service sends them, and the repository's replies.
class PaymentsRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

  std::shared_ptr<PaymentsRepository> repository() { return fx->container->read(paymentsRepositoryProvider); }

 private Q_SLOTS:
  // Only the id and the creation time are given real values that the read depends on. A missing
  // method becomes an empty string, a missing amount 0, and a missing status counts as pending; a
  // null order_id is accepted.
  void aPaymentIsRead() {
    const Payment payment = Payment::fromJson(
        {{"id", "p1"}, {"created_at", "2025-03-01T08:15:00Z"}, {"order_id", nullptr}, {"transaction_id", "CASH"}});
    QCOMPARE(payment.method, QString());
    QCOMPARE(payment.amount, 0);
    QVERIFY(payment.isPending());
    QVERIFY(!Payment::fromJson(paymentJson("p2", "CASH", "PAID")).isPending());
  }

  // Each row has a single fault and is valid otherwise, so the field named in the error can only
  // be the one in the key column.
  void aWrongValueFailsTheRead_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("key");
    const json at = "2025-03-01T08:15:00Z";
    QTest::newRow("no id") << json{{"created_at", at}} << "id";
    QTest::newRow("no created_at") << json{{"id", "p1"}} << "created_at";
    QTest::newRow("created_at no date") << json{{"id", "p1"}, {"created_at", "later"}} << "created_at";
    QTest::newRow("amount 1.5") << json{{"id", "p1"}, {"created_at", at}, {"amount", 1.5}} << "amount";
    // A whole number written with a decimal point is refused as well: the JSON library keeps
    // 150000.0 as a floating-point value, and the amount must be an integer.
    QTest::newRow("amount 150000.0") << json{{"id", "p1"}, {"created_at", at}, {"amount", 150000.0}} << "amount";
    QTest::newRow("order_id a number") << json{{"id", "p1"}, {"created_at", at}, {"order_id", 7}} << "order_id";
    QTest::newRow("transaction_id a bool")
        << json{{"id", "p1"}, {"created_at", at}, {"transaction_id", true}} << "transaction_id";
  }
  void aWrongValueFailsTheRead() {
    QFETCH(json, value);
    QFETCH(QString, key);
    // The read is passed as a lambda so that it throws inside the check, which then compares the
    // type name and the field.
    verifyFormatError([&] { return Payment::fromJson(value); }, QStringLiteral("Payment"), key);
  }

  // The list may come inside an object under "payments" or as a bare array. A null or absent
  // "payments" means no payments, not an error.
  void listRepliesOfBothShapes_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("payments null") << json{{"payments", nullptr}} << QStringList{};
    QTest::newRow("no payments key") << json::object() << QStringList{};
    QTest::newRow("an object") << json{{"payments", json::array({paymentJson("p1", "CASH", "PAID")})}}
                               << QStringList{"p1"};
    // The ids are in descending order on purpose: p2 before p1 must survive the read, so sorting
    // the list would fail this row.
    QTest::newRow("a bare list") << json::array({paymentJson("p2", "CASH", "PAID"), paymentJson("p1", "X", "PAID")})
                                 << QStringList{"p2", "p1"};
  }
  void listRepliesOfBothShapes() {
    QFETCH(json, body);
    QFETCH(QStringList, ids);
    // The slash in the id "a/b" has to be sent as %2F. Unescaped, it would split the id into two
    // path segments and miss this queued reply.
    fx->service().queueReplies("GET", QStringLiteral("/orders/a%2Fb/payments"), {Reply::json(body)});
    QStringList read;
    for (const Payment& payment : runTask(repository()->listOrderPayments(QStringLiteral("a/b")))) {
      read.push_back(payment.id);
    }
    QCOMPARE(read, ids);
  }

  // A JSON string is neither of the two accepted shapes. It must raise a format error, because an
  // empty list would look like an order without payments.
  void aTextReplyIsNoList() {
    fx->service().queueReplies("GET", QStringLiteral("/orders/x/payments"), {Reply::json("none")});
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, runTask(repository()->listOrderPayments(QStringLiteral("x"))));
  }

  void aCreateReplyWithOrWithoutItsPaymentObject() {
    const Payment created =
        runTask(repository()->createPayment(QStringLiteral("order-1041"), QStringLiteral("CASH"), 120000));
    QCOMPARE(created.status, QStringLiteral("PENDING"));
    // Compares the whole body, so an additional field fails too. It has to run before the next
    // create, as it reads the last request.
    QCOMPARE(json::parse(fx->service().requests().last().body.toStdString()),
             (json{{"order_id", "order-1041"}, {"method", "CASH"}, {"amount", 120000}}));
    // Queued only after the first create, which would otherwise have used up this reply.
    fx->service().queueReplies("POST", QStringLiteral("/payments"),
                               {Reply::json(paymentJson("bare", "CASH", "PENDING"))});
    QCOMPARE(runTask(repository()->createPayment(QStringLiteral("order-1041"), QStringLiteral("CASH"), 1)).id,
             QStringLiteral("bare"));
  }

  // Both rows return the same body, so the result can come only from the status: 200 means the
  // refund was already recorded, 201 that it is new.
  void aRefundTellsAReplayAndSendsItsKeyOnlyWhenGiven_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("replayed");
    QTest::newRow("200, a key") << "k-1" << 200 << true;
    QTest::newRow("201, no key") << "" << 201 << false;
  }
  void aRefundTellsAReplayAndSendsItsKeyOnlyWhenGiven() {
    QFETCH(QString, key);
    QFETCH(int, status);
    QFETCH(bool, replayed);
    // As with the order id, the slash in "p/1" must be escaped to stay within one path segment.
    fx->service().queueReplies("POST", QStringLiteral("/payments/p%2F1/refund"),
                               {Reply::json({{"success", true}}, status)});
    const std::shared_ptr<CashierService> cashier = fx->container->read(cashierServiceProvider);
    QCOMPARE(runTask(cashier->refund(QStringLiteral("p/1"), 5000, QStringLiteral("trả lại"), key)), replayed);
    json expected = {{"amount", 5000}, {"reason", "trả lại"}};
    // Without a key the field has to be absent altogether; sending it as an empty string would
    // fail the comparison below.
    if (!key.isEmpty()) expected["client_request_id"] = key.toStdString();
    QCOMPARE(json::parse(fx->service().requests().last().body.toStdString()), expected);
  }

  void theStandInRefundsOnceForOneKey() {
    fx->service().state().data()["payments"] = json::array({paymentJson("p1", "CASH", "PAID")});
    const std::shared_ptr<CashierService> cashier = fx->container->read(cashierServiceProvider);
    QVERIFY(!runTask(cashier->refund(QStringLiteral("p1"), 1000, QStringLiteral("x"), QStringLiteral("k"))));
    QVERIFY(runTask(cashier->refund(QStringLiteral("p1"), 1000, QStringLiteral("x"), QStringLiteral("k"))));
  }
};

// collectOrder's choice of a payment on the stand-in, and its retry after a failed confirmation.
class CollectOrderTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

  std::shared_ptr<CashierService> cashier() { return fx->container->read(cashierServiceProvider); }
  // Counts the creates recorded so far. A number that does not grow after a collection shows that
  // an existing payment was reused.
  qsizetype creates() const { return fx->service().requestsTo("POST", QStringLiteral("/payments")).size(); }

 private Q_SLOTS:
  // Pairs the payments already on the order with the one that should be confirmed. A created
  // payment is numbered after those present: "pay-1" on an empty list, "pay-2" after one seeded
  // payment.
  void theFirstPendingPaymentOfTheMethodIsConfirmed_data() {
    QTest::addColumn<json>("payments");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("confirmed");  // the id confirmed
    QTest::addColumn<int>("created");
    QTest::addColumn<QString>("transaction");
    // Methods are matched without regard to case: asking for "cash" finds the pending "Cash",
    // creates nothing and sends "CASH".
    QTest::newRow("a pending Cash reused") << json::array({paymentJson("p1", "Cash", "PENDING")}) << "cash"
                                           << "p1" << 0 << "CASH";
    QTest::newRow("a pending transfer is not cash") << json::array({paymentJson("p1", "TRANSFER", "PENDING")}) << "CASH"
                                                    << "pay-2" << 1 << "CASH";
    QTest::newRow("a paid one is never reused") << json::array({paymentJson("p1", "CASH", "PAID")}) << "CASH"
                                                << "pay-2" << 1 << "CASH";
    // All three match "Transfer" when case is ignored, so the position in the list decides and p1
    // is confirmed.
    QTest::newRow("two pending: the first")
        << json::array({paymentJson("p1", "TRANSFER", "PENDING"), paymentJson("p2", "transfer", "PENDING"),
                        paymentJson("p3", "TRANSFER", "PENDING")})
        << "Transfer"
        << "p1" << 0 << "TRANSFER";
    QTest::newRow("none yet") << json::array() << "CASH"
                              << "pay-1" << 1 << "CASH";
  }
  void theFirstPendingPaymentOfTheMethodIsConfirmed() {
    QFETCH(json, payments);
    QFETCH(QString, method);
    QFETCH(QString, confirmed);
    QFETCH(int, created);
    QFETCH(QString, transaction);
    fx->service().state().data()["payments"] = payments;
    runTask(cashier()->collectOrder(QStringLiteral("order-1041"), 120000, method));
    QCOMPARE(creates(), created);
    // Only a new payment has a create request to look at; calling first() on an empty list is not
    // allowed.
    if (created) {
      QCOMPARE(fx->service().requestsTo("POST", QStringLiteral("/payments")).first().jsonText("method"),
               std::optional(transaction));
    }
    const QList<devservice::Request> confirms =
        fx->service().requestsTo("PATCH", QStringLiteral("/payments/") + confirmed + QStringLiteral("/confirm"));
    // Looks for the confirmation under the expected id, so confirming another payment gives 0 here
    // and confirming twice gives 2.
    QCOMPARE(confirms.size(), 1);
    QCOMPARE(confirms.first().jsonText("transaction_id"), std::optional(transaction));
    // Reads the order back through its repository to show that the confirmation also changed the
    // order, not just the payment.
    QCOMPARE(
        runTask(fx->container->read(ordersRepositoryProvider)->fetchOrder(QStringLiteral("order-1041"))).paymentStatus,
        QStringLiteral("PAID"));
  }

  // A failure between creating and confirming leaves a pending payment behind. Collecting again
  // must pick it up, or the order would end up with two payments.
  void aFailedConfirmationIsRetriedOnTheSamePayment() {
    fx->service().queueReplies("PATCH", QStringLiteral("/payments/pay-1/confirm"),
                               {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down"))});
    QVERIFY_THROWS_EXCEPTION(HttpError, runTask(cashier()->collectOrder(QStringLiteral("order-1041"), 120000)));
    QCOMPARE(creates(), 1);
    // The different amount exposes the reuse. The pending payment keeps its 120000, and the 999
    // would show up only if a new payment were created.
    runTask(cashier()->collectOrder(QStringLiteral("order-1041"), 999));
    QCOMPARE(creates(), 1);
    // Both attempts go to pay-1: the one that failed and the one that succeeded.
    QCOMPARE(fx->service().requestsTo("PATCH", QStringLiteral("/payments/pay-1/confirm")).size(), 2);
    const QList<Payment> payments =
        runTask(fx->container->read(paymentsRepositoryProvider)->listOrderPayments(QStringLiteral("order-1041")));
    QCOMPARE(payments.size(), 1);
    QCOMPARE(payments.first().status, QStringLiteral("PAID"));
    QCOMPARE(payments.first().amount, 120000);
  }

  void aPaidOrderRefusesTheCollection() {
    QVERIFY(devservice::setOrderPaymentStatus(fx->service(), QStringLiteral("order-1041"), QStringLiteral("PAID")));
    // The exception is caught here because its text is under test; current_exception gives the
    // error only while the handler is running.
    try {
      runTask(cashier()->collectOrder(QStringLiteral("order-1041"), 120000));
      QFAIL("no failure");
    } catch (...) {
      QCOMPARE(paymentErrorMessage(std::current_exception(), AppLocalizationsEn(), QStringLiteral("fallback")),
               QStringLiteral("This order has already been paid — don't collect again. Refresh the screen to see its "
                              "latest status."));
    }
  }

  // Checks the provider's registration besides its result: it must have a bound session reset and
  // belong to the data group NhomDuLieu::don.
  void thePaymentsOfAnOrderAreKeptForTheSessionAndBound() {
    // Runs before the provider is read and before the registration checks at the end.
    initRoot();
    fx->service().state().data()["payments"] = json::array({paymentJson("p1", "CASH", "PAID")});
    QCOMPARE(runTask(fx->container->future(orderPaymentsProvider(QStringLiteral("order-1041")))).size(), 1);
    QVERIFY(!unboundSessionResets().contains(QStringLiteral("orderPaymentsProvider")));
    QVERIFY(providersForGroup(NhomDuLieu::don).contains(platform::AnyProvider(orderPaymentsProvider)));
  }
};

// The cashier's wording of failures.
class PaymentErrorMessageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // An empty expected text stands for "same as errorMessage", which the test works out at run time
  // instead of repeating that wording here.
  void eachFailureHasItsText_data() {
    QTest::addColumn<int>("kind");  // 0: a reply, 1: a time-out
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("fallback");  // empty: none
    QTest::addColumn<QString>("expected");  // empty: errorMessage's own text
    const QString paid = QStringLiteral(
        "This order has already been paid — don't collect again. Refresh the screen to see its latest status.");
    const QString cancelled =
        QStringLiteral("This order was cancelled, so it can't be paid. Please refresh the screen.");
    // The known code wins over the caller's fallback: "fb" is given but must not appear.
    QTest::newRow("already paid, a fallback") << 0 << 409 << "ORDER_ALREADY_PAID"
                                              << "fb" << paid;
    QTest::newRow("already cancelled") << 0 << 409 << "ORDER_ALREADY_CANCELLED"
                                       << "" << cancelled;
    // No code is sent, so the status 429 alone selects the text, again ahead of the fallback.
    QTest::newRow("429") << 0 << 429 << ""
                         << "fb"
                         << "Too many attempts. Please wait a moment and try again.";
    // A code without wording of its own gives the caller's fallback; the next row shows that
    // without one the general message is used.
    QTest::newRow("another code, a fallback") << 0 << 404 << "PAYMENT_NOT_FOUND"
                                              << "fb"
                                              << "fb";
    QTest::newRow("another code") << 0 << 404 << "PAYMENT_NOT_FOUND"
                                  << ""
                                  << "";
    // A time-out has no reply, hence neither status nor code, and follows the same rule: the
    // fallback first, then the general message.
    QTest::newRow("a time-out, a fallback") << 1 << 0 << ""
                                            << "fb"
                                            << "fb";
    QTest::newRow("a time-out") << 1 << 0 << ""
                                << ""
                                << "";
  }
  void eachFailureHasItsText() {
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    // With no code the body is an empty object, so the field is absent and not merely blank.
    const std::exception_ptr error =
        kind == 0 ? replyError(status, code.isEmpty() ? json::object() : json{{"code", code.toStdString()}})
                  : std::make_exception_ptr(HttpError(HttpErrorType::receiveTimeout, {}, QStringLiteral("slow")));
    const AppLocalizationsEn en;
    // An empty column becomes nullopt, because a fallback that is an empty string would be a text
    // of its own.
    const std::optional<QString> given = fallback.isEmpty() ? std::nullopt : std::optional(fallback);
    QCOMPARE(paymentErrorMessage(error, en, given), expected.isEmpty() ? errorMessage(error, en) : expected);
  }

  // The same code must be worded in the language of the localizations passed in. No fallback is
  // given here.
  void theVietnameseTexts() {
    const AppLocalizationsVi vi;
    QCOMPARE(paymentErrorMessage(replyError(409, {{"code", "ORDER_ALREADY_CANCELLED"}}), vi),
             QStringLiteral("Đơn này đã bị huỷ nên không thu tiền được. Hãy làm mới màn hình."));
  }
};

CORVEL_TEST(PaymentsRepositoryTest);
CORVEL_TEST(CollectOrderTest);
CORVEL_TEST(PaymentErrorMessageTest);

#include "tst_payments.moc"
