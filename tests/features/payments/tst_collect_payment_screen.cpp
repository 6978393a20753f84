#include "app/features/attendance/attendance_providers.h"
#include "app/features/payments/collect_payment_screen.h"
#include "app/features/payments/max_digits_formatter.h"
#include "app/ui/app_text_field.h"
#include "app/ui/back_header.h"
#include "app/ui/gradient_button.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace {

const QString collectOrderId = QStringLiteral("order-1041");  // 120 000đ, unpaid
const QString collectLocation = QStringLiteral("/payments/collect/order-1041");

json& seededOrder(ScreenFixture& f, const QString& id) {
  for (json& order : f.standIn->state().data()["orders"]) {
    if (order.value("id", "") == id.toStdString()) return order;
  }
  throw std::logic_error("no such seeded order");
}

// The dialog on top once it has opened, when it has that element key.
QWidget* collectDialogOnTop(ScreenFixture& f, const char* key) {
  // Null while the route is opening or shows a snapshot, so a QTRY_VERIFY on this keeps polling
  // until the dialog can be used.
  ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  // The key matters because success, failure and the shift gate each bring up a dialog with a
  // different one.
  return route->surface()->objectName() == QLatin1String(key) ? route->surface() : nullptr;
}

QLineEdit* givenEdit(ScreenFixture& f) {
  return f.find<AppTextField>(QStringLiteral("collect-pay-given-field"))->lineEdit();
}

// The text of the label of that key when it is shown; empty otherwise.
QString collectShown(ScreenFixture& f, const char* key) {
  auto* label = f.find<QLabel>(QString::fromLatin1(key));
  return label && label->isVisible() ? label->text() : QString();
}

// False for a widget that is hidden and for one that does not exist.
bool isShown(ScreenFixture& f, const char* key) {
  QWidget* widget = f.find(QString::fromLatin1(key));
  return widget && widget->isVisible();
}

// Opens the screen on order 1041 and waits until the order has loaded.
bool openCollect(ScreenFixture& f) {
  f.go(collectLocation);
  // The amount label stands for "order loaded". The result is returned for the caller to verify,
  // since a QVERIFY in here would leave only this helper and let the test run on.
  return QTest::qWaitFor([&f] { return isShown(f, "collect-pay-amount"); });
}

}  // namespace

// The quick amounts and the limit of money fields.
class CollectQuickAmountsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void quickAmounts_data() {
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QList<qint64>>("values");
    // The multiple of 200 000 above 120 000 is 200 000, already there: 500 000 comes fourth.
    QTest::newRow("120000") << qint64(120000) << QList<qint64>{120000, 150000, 200000, 500000};
    // A total that is itself a round amount is followed by the next one above it: 100000 leads to
    // 150000, not to itself again.
    QTest::newRow("100000") << qint64(100000) << QList<qint64>{100000, 150000, 200000, 500000};
    // Going up to a multiple of 50000, 100000 or 500000 gives 500000 each time, and to one of
    // 200000 gives 600000. Without the repeats three values are left.
    QTest::newRow("480000: three") << qint64(480000) << QList<qint64>{480000, 500000, 600000};
    // Zero is not offered as an amount to hand over, so the list begins with 50000.
    QTest::newRow("0: no total") << qint64(0) << QList<qint64>{50000, 100000, 200000, 500000};
    // The next multiple of 50000 ends in 4750000 and still fits below the 64-bit limit, which ends
    // in 4775807. The next multiple of 100000 would end in 4800000 and overflow, so it is left
    // out.
    QTest::newRow("near the 64-bit end") << qint64(9223372036854700000)
                                         << QList<qint64>{9223372036854700000, 9223372036854750000};
  }
  void quickAmounts() {
    QFETCH(qint64, total);
    QFETCH(QList<qint64>, values);
    QCOMPARE(collectQuickAmounts(total), values);
  }

  void moneyFieldsKeepFifteenDigits_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Fifteen digits with their four dots make 19 characters, so the limit has to count digits and
    // not the length of the text.
    QTest::newRow("a 16th digit") << "123.456.789.012.345"
                                  << "123.456.789.012.3456"
                                  << "123.456.789.012.345";
    QTest::newRow("a long paste") << ""
                                  << "12345678901234567890"
                                  << "123.456.789.012.345";
    // Without the dot, "12.3456" is the six digits 123456, which are then grouped anew as 123.456.
    QTest::newRow("marks are not counted") << "12.345"
                                           << "12.3456"
                                           << "123.456";
  }
  void moneyFieldsKeepFifteenDigits() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TextEditingValue value = TextEditingValue::collapsedAtEnd(typed);
    const TextEditingValue old = TextEditingValue::collapsedAtEnd(before);
    // The formatters run in list order, each on the result of the one before, while the old value
    // stays the same for all of them. Changing their order could change what is kept.
    for (const TextInputFormatterPtr& formatter : moneyFieldFormatters())
      value = formatter->formatEditUpdate(old, value);
    // The comparison covers the cursor too: it must stand at the end of the regrouped text.
    QCOMPARE(value, TextEditingValue::collapsedAtEnd(kept));
  }
};

// The collect screen on the stand-in: inputs, the derived values, the collection and its failures.
class CollectPaymentScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void whatTheCashierEntersDecidesTheCollection_data() {
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("tooLittle");
    QTest::addColumn<QString>("change");      // the change box; empty: hidden
    QTest::addColumn<QString>("changeLine");  // the dialog's change line; empty: none
    // An empty field is taken as exact money: the button is enabled, with no error and no change
    // box.
    QTest::newRow("cash, empty: exact money") << false << "" << true << false << ""
                                              << "";
    QTest::newRow("cash, less") << false << "100000" << false << true << ""
                                << "";
    // Exact money shows the change box with 0đ, yet the result dialog has no change line.
    QTest::newRow("cash, exact") << false << "120000" << true << false << "0đ"
                                 << "";
    // 200000 given less 120000 due is 80000 of change, shown on the screen and again in the
    // dialog.
    QTest::newRow("cash, more") << false << "200000" << true << false << "80.000đ"
                                << "Change due 80.000đ";
    // 1000 would block a cash payment. Transfer ignores what was typed, so the error goes and the
    // button is enabled.
    QTest::newRow("transfer, after typing too little") << true << "1000" << true << false << ""
                                                       << "";
  }
  void whatTheCashierEntersDecidesTheCollection() {
    QFETCH(bool, transfer);
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    QFETCH(bool, tooLittle);
    QFETCH(QString, change);
    QFETCH(QString, changeLine);
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    QVERIFY(openCollect(f));
    QCOMPARE(f.find<BackHeader>(QString())->title(), QStringLiteral("Collect · #1041"));
    QCOMPARE(collectShown(f, "collect-pay-amount"), QStringLiteral("120.000đ"));
    // Typed before the method is switched, because transfer hides the field.
    QTest::keyClicks(givenEdit(f), typed);
    if (transfer) QVERIFY(f.click(QStringLiteral("collect-pay-method-transfer")));

    auto* field = f.find<AppTextField>(QStringLiteral("collect-pay-given-field"));
    QCOMPARE(field->isVisible(), !transfer);
    QCOMPARE(isShown(f, "collect-pay-quick-amounts"), !transfer);
    // Compared right after the input, so the error must follow the text and the method without a
    // confirm click.
    QCOMPARE(field->errorShown().has_value(), tooLittle);
    if (tooLittle) QCOMPARE(*field->errorShown(), QStringLiteral("The amount given is less than the total due."));
    QCOMPARE(collectShown(f, "collect-pay-change-amount"), change);
    QCOMPARE(f.find(QStringLiteral("collect-pay-confirm"))->isEnabled(), enabled);
    // The rows with too little money end here, as there is nothing to confirm.
    if (!enabled) return;

    QVERIFY(f.click(QStringLiteral("collect-pay-confirm")));
    QTRY_VERIFY(collectDialogOnTop(f, "collect-pay-result-dialog"));
    QCOMPARE(collectShown(f, "collect-pay-result-title"), QStringLiteral("Collected order #1041"));
    QCOMPARE(collectShown(f, "collect-pay-result-change"), changeLine);
    const QList<Request> created = f.standIn->requestsTo("POST", QStringLiteral("/payments"));
    QCOMPARE(created.size(), 1);
    const QString word = transfer ? QStringLiteral("TRANSFER") : QStringLiteral("CASH");
    // The amount sent is the order's total, not the money handed over: with 200000 given, 120000
    // is still what gets recorded.
    QCOMPARE(created.first().json(),
             (json{{"order_id", "order-1041"}, {"method", word.toStdString()}, {"amount", 120000}}));
    // Confirming is a second request, on the payment just created, and it carries the method word
    // as its transaction id.
    QCOMPARE(
        f.standIn->requestsTo("PATCH", QStringLiteral("/payments/pay-1/confirm")).first().jsonText("transaction_id"),
        std::optional(word));
    // Behind the dialog: nothing left to pay, and the order reloaded.
    QTRY_COMPARE(collectShown(f, "collect-pay-amount"), QStringLiteral("0đ"));
    // One load came from opening the screen, so at least two prove that the collection fetched the
    // order again.
    QTRY_VERIFY(f.standIn->requestsTo("GET", QStringLiteral("/orders/order-1041")).size() >= 2);
    // The screen stays where it is until the cashier closes the dialog; the move to the orders
    // list comes from the done button.
    QCOMPARE(f.location(), collectLocation);

    QVERIFY(f.click(QStringLiteral("collect-pay-result-done")));
    QTRY_COMPARE(f.location(), QStringLiteral("/orders"));
  }

  void aChipFillsItsLabelAndTheTextSurvivesAMethodChange() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    QVERIFY(openCollect(f));
    QStringList labels;
    for (const char* key : {"collect-pay-quick-120000", "collect-pay-quick-150000", "collect-pay-quick-200000",
                            "collect-pay-quick-500000"}) {
      // The labels have no currency mark, since a click puts the label's exact text into the
      // field.
      labels.push_back(f.find<SecondaryButton>(QString::fromLatin1(key))->text());
    }
    QCOMPARE(labels, (QStringList{"120.000", "150.000", "200.000", "500.000"}));
    QVERIFY(f.click(QStringLiteral("collect-pay-quick-150000")));
    QCOMPARE(givenEdit(f)->text(), QStringLiteral("150.000"));
    QVERIFY(f.find(QStringLiteral("collect-pay-quick-150000"))->property("selected").toBool());
    QVERIFY(!f.find(QStringLiteral("collect-pay-quick-120000"))->property("selected").toBool());
    QCOMPARE(collectShown(f, "collect-pay-change-amount"), QStringLiteral("30.000đ"));

    // Going to transfer and back hides and shows the field again, and the typed amount has to come
    // through unchanged.
    QVERIFY(f.click(QStringLiteral("collect-pay-method-transfer")));
    QVERIFY(f.find(QStringLiteral("collect-pay-method-transfer"))->property("selected").toBool());
    QVERIFY(f.click(QStringLiteral("collect-pay-method-cash")));
    QCOMPARE(givenEdit(f)->text(), QStringLiteral("150.000"));

    givenEdit(f)->clear();
    QTest::keyClicks(givenEdit(f), QStringLiteral("1234567890123456"));
    // Sixteen digits were typed and the last one, 6, is refused while the dots move along with the
    // first fifteen.
    QCOMPARE(givenEdit(f)->text(), QStringLiteral("123.456.789.012.345"));
  }

  void whileItRunsNothingElseCanBeChosen() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    std::vector<Responder> held;
    // Keeping the responder leaves the confirm request unanswered, so the collection stays busy
    // until the test replies.
    f.standIn->routeAsync("PATCH", QStringLiteral("/payments/:paymentId/confirm"),
                          [&held](const Request&, Responder responder) { held.push_back(responder); });
    QVERIFY(openCollect(f));
    QVERIFY(f.click(QStringLiteral("collect-pay-confirm")));
    QTRY_COMPARE(held.size(), std::size_t(1));
    auto* screen = f.find<CollectPaymentScreen>(QStringLiteral("collect-payment-screen"));
    QVERIFY(screen->busy());
    for (const char* key : {"collect-pay-confirm", "collect-pay-method-cash", "collect-pay-method-transfer",
                            "collect-pay-quick-150000"}) {
      QVERIFY2(!f.find(QString::fromLatin1(key))->isEnabled(), key);
    }
    (void)f.click(QStringLiteral("collect-pay-method-transfer"));
    // Whether the click was delivered does not matter here; the method must still be cash
    // afterwards.
    QCOMPARE(screen->method(), PayMethod::cash);
    held.front().send(Reply::json({{"success", true}}));
    QTRY_VERIFY(collectDialogOnTop(f, "collect-pay-result-dialog"));
    QVERIFY(!screen->busy());
    // Exactly one confirm request shows that the clicks made while busy did not start another
    // collection.
    QCOMPARE(f.standIn->requestsTo("PATCH", QStringLiteral("/payments/pay-1/confirm")).size(), 1);
  }

  void aFailedCollectionIsWordedForTheCashierAndReloadsTheOrder() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    QVERIFY(openCollect(f));
    // Changed after the screen has loaded, so the screen still believes the order is unpaid and
    // lets the cashier try.
    seededOrder(f, collectOrderId)["payment_status"] = "PAID";  // paid elsewhere meanwhile
    // Counted before the click, so the reload is seen as a rise over this number, however many
    // loads opening took.
    const qsizetype loads = f.standIn->requestsTo("GET", QStringLiteral("/orders/order-1041")).size();
    QVERIFY(f.click(QStringLiteral("collect-pay-confirm")));
    QTRY_VERIFY(collectDialogOnTop(f, "result-dialog"));
    QCOMPARE(collectShown(f, "result-dialog-message"),
             QStringLiteral("This order has already been paid — don't collect again. Refresh the screen to see its "
                            "latest status."));
    QTRY_VERIFY(f.standIn->requestsTo("GET", QStringLiteral("/orders/order-1041")).size() > loads);
    auto* screen = f.find<CollectPaymentScreen>(QStringLiteral("collect-payment-screen"));
    // A failure must leave the screen neither busy nor collected; otherwise the cashier could not
    // act again.
    QVERIFY(!screen->busy() && !screen->collected());
    QVERIFY(f.find(QStringLiteral("collect-pay-confirm"))->isEnabled());
    QCOMPARE(f.location(), collectLocation);
  }

  void offShiftTheGateAsksFirstAndNothingIsSent() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    for (json& record : f.standIn->state().data()["attendance_records"]) {
      // The null default makes a record without the field count as open, just like one that holds
      // null. Closing every open record takes the staff member off shift.
      if (record.value("clock_out_at", json()).is_null()) {
        record["clock_out_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
      }
    }
    // The status may have been read before the records changed, so it is dropped and fetched
    // again.
    f.container->invalidate(attendanceStatusProvider);
    QTRY_VERIFY(f.container->read(attendanceStatusProvider).hasValue());
    QVERIFY(!f.container->read(attendanceStatusProvider).value().onShift);
    QVERIFY(openCollect(f));
    QVERIFY(f.click(QStringLiteral("collect-pay-confirm")));
    QTRY_VERIFY(collectDialogOnTop(f, "error-dialog"));
    QVERIFY(f.click(QStringLiteral("error-dialog-close")));
    // Waits until no dialog is left, so the request checks below run after the gate has finished.
    QTRY_VERIFY(OverlayHost::of(f.window.get())->routes().isEmpty());
    // Not even the order's payments were read, so the gate comes before the first request of the
    // collection.
    QVERIFY(f.standIn->requestsTo("GET", QStringLiteral("/orders/order-1041/payments")).isEmpty());
    QVERIFY(f.standIn->requestsTo("POST", QStringLiteral("/payments")).isEmpty());
    QVERIFY(!f.find<CollectPaymentScreen>(QStringLiteral("collect-payment-screen"))->busy());
  }

  void theOrderLoadsFailsAndIsRetried() {
    ScreenFixture f;
    std::vector<Responder> held;
    // Each load of the order is held, so the loading state lasts until the test answers it.
    f.standIn->routeAsync("GET", QStringLiteral("/orders/:orderId"),
                          [&held](const Request&, Responder responder) { held.push_back(responder); });
    f.go(collectLocation);
    QTRY_COMPARE(held.size(), std::size_t(1));
    // The order number comes from the loaded order, so the title shows a placeholder until then.
    QCOMPARE(f.find<BackHeader>(QString())->title(), QStringLiteral("Thu tiền · #…"));
    QVERIFY(isShown(f, "async-state-ring"));
    // Valid JSON but a plain string, so the request succeeds and reading it as an order fails.
    // That must end in the retry view too.
    held.back().send(Reply::json("not an order"));
    QTRY_VERIFY(isShown(f, "error-retry-view"));
    QVERIFY(f.click(QStringLiteral("error-retry-action")));
    // The retry must send a new request. Its responder is then the last in the list, and the real
    // order goes to that one.
    QTRY_COMPARE(held.size(), std::size_t(2));
    held.back().send(Reply::json(seededOrder(f, collectOrderId)));
    QTRY_VERIFY(isShown(f, "collect-pay-amount"));
    QCOMPARE(f.find<BackHeader>(QString())->title(), QStringLiteral("Thu tiền · #1041"));
  }
};

CORVEL_TEST(CollectQuickAmountsTest);
CORVEL_TEST(CollectPaymentScreenTest);

#include "tst_collect_payment_screen.moc"
