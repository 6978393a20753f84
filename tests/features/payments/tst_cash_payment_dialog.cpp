/*
 * Tests the cash dialog in two layers: the plain functions behind it, then the dialog itself in a
 * window. For the second layer a spawned coroutine shows the dialog and stores its answer in a
 * shared result, while the confirm callback waits on a gate that the test holds. The test thereby
 * decides when a confirmation ends and how, and can look at the dialog in between. Opening returns
 * at once, so a test has to wait until the dialog is on top before it touches it.
 */
#include "app/features/payments/cash_payment_dialog.h"
#include "app/ui/app_text_field.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_input_formatter.h"
#include "platform/async/completer.h"
#include "platform/async/spawn.h"
#include "platform/http/http_error.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"
#include "tests/support/unnamed_elements.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace corvel;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace {

// An onConfirm that waits until the test lets it end, then succeeds or throws.
struct HeldConfirm {
  // Raised before the wait on the gate, so a test that sees the count rise knows the confirmation
  // has started and is still held.
  int runs = 0;
  platform::Completer<> gate;

  // Acts on the gate stored at the time of the call, which has to be the one the running
  // confirmation took.
  void succeed() { gate.setValue(); }
  void fail(std::exception_ptr failure) { gate.setError(std::move(failure)); }
};

// The shared pointer is taken by value so that the coroutine frame keeps the state alive while it
// is suspended, even if the caller has dropped its own.
QCoro::Task<> waitForRelease(std::shared_ptr<HeldConfirm> held) {
  ++held->runs;
  // The wait goes through a copy, so the test can put a new gate in place for the next run without
  // touching the one awaited here. The copy still ends when the original is completed.
  const platform::Completer<> gate = held->gate;
  co_await gate.wait();
}

// Fills the outer optional only when the dialog has ended, so an empty outer value means "still
// open". The inner optional is the dialog's own answer.
QCoro::Task<> recordCash(QWidget* context, qint64 amount, CashConfirm onConfirm,
                         std::shared_ptr<std::optional<std::optional<bool>>> out) {
  *out = co_await showCashPaymentDialog(context, amount, std::move(onConfirm));
}

// Gives null while the route is opening or shows a snapshot, and also when another surface is on
// top. Polling it with QTRY_VERIFY therefore waits for a dialog that can be used.
CashPaymentDialog* cashOnTop(ScreenFixture& f) {
  ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  return qobject_cast<CashPaymentDialog*>(route->surface());
}

QLineEdit* cashField(CashPaymentDialog* dialog) {
  return dialog->findChild<AppTextField*>(QStringLiteral("cash-payment-received"))->lineEdit();
}

// Visibility is judged relative to the dialog, not to the screen. A missing label and a hidden one
// both give an empty text, so comparing with an empty string does not tell them apart.
QString shown(CashPaymentDialog* dialog, const char* key) {
  auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(key));
  return label && label->isVisibleTo(dialog) ? label->text() : QString();
}

}  // namespace

// Quick amounts, the received amount and the difference box, and the confirmation's outcomes.
class CashPaymentDialogTest : public QObject {
  Q_OBJECT

  struct Opened {
    std::shared_ptr<HeldConfirm> held = std::make_shared<HeldConfirm>();
    // Shared with the coroutine, so the answer has a place to go even when the test discards what
    // open returned.
    std::shared_ptr<std::optional<std::optional<bool>>> result = std::make_shared<std::optional<std::optional<bool>>>();
  };
  static Opened open(ScreenFixture& f, qint64 amount) {
    Opened opened;
    CashConfirm onConfirm = [held = opened.held] { return waitForRelease(held); };
    platform::spawn(recordCash(f.window.get(), amount, std::move(onConfirm), opened.result), QStringLiteral("[test] "));
    return opened;
  }

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void quickAmounts_data() {
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QList<qint64>>("values");
    // The amount itself comes first, the rest rise and no value repeats.
    QTest::newRow("120000") << qint64(120000) << QList<qint64>{120000, 130000, 150000, 200000, 500000};
    QTest::newRow("95000") << qint64(95000) << QList<qint64>{95000, 100000, 200000, 500000};
    QTest::newRow("0") << qint64(0) << QList<qint64>{0, 10000, 50000, 100000, 200000};
  }
  void quickAmounts() {
    QFETCH(qint64, amount);
    QFETCH(QList<qint64>, values);
    QCOMPARE(cashQuickAmounts(amount), values);
  }

  void theReceivedAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("amount");
    // No text means no amount, which is kept apart from a typed 0: the first shows no difference
    // box, the second does.
    QTest::newRow("empty") << "" << std::optional<qint64>();
    QTest::newRow("grouped") << "100.000" << std::optional<qint64>(100000);
    QTest::newRow("zero") << "0" << std::optional<qint64>(0);
    // This is the largest 64-bit signed value and still counts. The 20-digit row below cannot fit,
    // so it gives no amount instead of a wrapped one.
    QTest::newRow("19 digits") << "9223372036854775807" << std::optional<qint64>(9223372036854775807);
    QTest::newRow("20 digits") << "12345678901234567890" << std::optional<qint64>();
  }
  void theReceivedAmount() {
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, amount);
    QCOMPARE(receivedAmount(text), amount);
  }

  void theFieldKeepsDigitsOnly() {
    const DigitsOnlyFormatter digits;
    const TextEditingValue before = TextEditingValue::collapsedAtEnd(QStringLiteral("12"));
    QCOMPARE(digits.formatEditUpdate(before, TextEditingValue::collapsedAtEnd(QStringLiteral("12a"))).text,
             QStringLiteral("12"));
    // The whole value is compared here, cursor included: dropping the dot shortens seven
    // characters to six, and the cursor must move from 7 to 6 with it.
    QCOMPARE(digits.formatEditUpdate(before, TextEditingValue::collapsedAtEnd(QStringLiteral("100.000"))),
             TextEditingValue::collapsedAtEnd(QStringLiteral("100000")));
  }

  void theChipsAndTheDifference_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");  // empty: no box
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("selected");  // the key of the selected chip; empty: none
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("0: the whole amount owed") << "0"
                                              << "Still owed"
                                              << "120.000đ"
                                              << "";
    QTest::newRow("equal: change 0") << "120000"
                                     << "Change to return"
                                     << "0đ"
                                     << "cash-quick-120000";
    // 150000 received less 120000 due leaves 30000 to return, and the chip of the same amount
    // lights up although it was typed, not clicked.
    QTest::newRow("more") << "150000"
                          << "Change to return"
                          << "30.000đ"
                          << "cash-quick-150000";
    // The letters drop out and "10" remains, so 120000 - 10 = 119990 is still owed.
    QTest::newRow("letters refused") << "1ab0"
                                     << "Still owed"
                                     << "119.990đ"
                                     << "";
  }
  void theChipsAndTheDifference() {
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(QString, amount);
    QFETCH(QString, selected);
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    (void)open(f, 120000);
    QTRY_VERIFY(cashOnTop(f));
    CashPaymentDialog* dialog = cashOnTop(f);
    // Nothing has clicked the field, so the dialog itself must give it the focus.
    QTRY_VERIFY(cashField(dialog)->hasFocus());
    QCOMPARE(dialog->findChild<SecondaryButton*>(QStringLiteral("cash-quick-120000"))->text(), QStringLiteral("Exact"));
    QCOMPARE(dialog->findChild<SecondaryButton*>(QStringLiteral("cash-quick-150000"))->text(),
             QStringLiteral("150.000đ"));
    QTest::keyClicks(cashField(dialog), typed);
    // Compared without waiting, so the box must be up to date as soon as the key events have been
    // handled.
    QCOMPARE(shown(dialog, "cash-payment-difference-title"), title);
    QCOMPARE(shown(dialog, "cash-payment-difference-amount"), amount);
    for (auto* chip : dialog->findChildren<SecondaryButton*>()) {
      if (!chip->objectName().startsWith(QStringLiteral("cash-quick-"))) continue;
      // Checking each chip both ways also proves that no second one is lit. With an empty expected
      // key, all of them must be off.
      QCOMPARE(chip->property("selected").toBool(), chip->objectName() == selected);
    }
  }

  void aChipFillsThePlainDigitsAndAPasteKeepsDigits() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    (void)open(f, 95000);
    QTRY_VERIFY(cashOnTop(f));
    CashPaymentDialog* dialog = cashOnTop(f);
    QVERIFY(f.click(QStringLiteral("cash-quick-200000")));
    // The field gets bare digits although the chip's label is grouped. 200000 - 95000 then gives
    // the 105000 below.
    QCOMPARE(cashField(dialog)->text(), QStringLiteral("200000"));
    QCOMPARE(shown(dialog, "cash-payment-difference-amount"), QStringLiteral("105.000đ"));
    // With everything selected, the paste replaces the text instead of adding to it.
    cashField(dialog)->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("100.000"));
    cashField(dialog)->paste();
    QCOMPARE(cashField(dialog)->text(), QStringLiteral("100000"));
  }

  void aShortfallStillConfirmsAndBusyHoldsEverythingUntilTheEnd() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    Opened opened = open(f, 120000);
    QTRY_VERIFY(cashOnTop(f));
    CashPaymentDialog* dialog = cashOnTop(f);
    const QString unnamed = test::unnamedElementsReport(dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
    // 1000 against 120000 leaves a shortfall, and the confirm button must work all the same.
    QTest::keyClicks(cashField(dialog), QStringLiteral("1000"));
    QVERIFY(f.click(QStringLiteral("cash-payment-confirm")));
    QTRY_COMPARE(opened.held->runs, 1);
    QVERIFY(dialog->busy());
    for (const char* key : {"cash-payment-confirm", "cash-payment-cancel", "cash-quick-120000", "cash-quick-500000"}) {
      QVERIFY2(!dialog->findChild<QWidget*>(QString::fromLatin1(key))->isEnabled(), key);
    }
    QTest::keyClick(OverlayHost::of(f.window.get())->topRoute(), Qt::Key_Escape);
    // Gives a close that Escape might have started time to finish; without it the next check could
    // pass too early.
    f.settle();
    QVERIFY(cashOnTop(f));
    QVERIFY(!opened.result->has_value());

    // A failure shows its text and gives the actions back.
    platform::http::HttpResponse paid;
    // The reply's code selects the "already paid" text. The timeout further down carries no reply
    // and gets the general text.
    paid.status = 409;
    paid.body = {{"code", "ORDER_ALREADY_PAID"}};
    opened.held->fail(std::make_exception_ptr(
        platform::http::HttpError(platform::http::HttpErrorType::badReply, {}, QStringLiteral("paid"), paid)));
    QTRY_VERIFY(!dialog->busy());
    QCOMPARE(
        shown(dialog, "cash-payment-error"),
        QStringLiteral(
            "This order has already been paid — don't collect again. Refresh the screen to see its latest status."));
    QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("cash-payment-confirm"))->isEnabled());

    // The old gate has already ended with an error, and a new run would fail on it at once. The
    // new one must be in place before the click, because the callback copies it when it starts.
    opened.held->gate = platform::Completer<>();
    QVERIFY(f.click(QStringLiteral("cash-payment-confirm")));
    QTRY_COMPARE(opened.held->runs, 2);
    // The second run is still held here, so the old error must go when a run starts, not when it
    // ends.
    QCOMPARE(shown(dialog, "cash-payment-error"), QString());
    opened.held->fail(std::make_exception_ptr(
        platform::http::HttpError(platform::http::HttpErrorType::receiveTimeout, {}, QStringLiteral("slow"))));
    QTRY_COMPARE(shown(dialog, "cash-payment-error"), QStringLiteral("Couldn't record the payment. Please try again."));

    opened.held->gate = platform::Completer<>();
    QVERIFY(f.click(QStringLiteral("cash-payment-confirm")));
    QTRY_COMPARE(opened.held->runs, 3);
    // Two failures have left the dialog open and without an answer; success is what closes it with
    // true.
    QVERIFY(!opened.result->has_value());
    opened.held->succeed();
    QTRY_VERIFY(opened.result->has_value());
    QCOMPARE(**opened.result, std::optional<bool>(true));
  }

  void cancelGivesFalse() {
    ScreenFixture f;
    Opened opened = open(f, 50000);
    QTRY_VERIFY(cashOnTop(f));
    QCOMPARE(shown(cashOnTop(f), "cash-payment-due"), QStringLiteral("50.000đ"));
    QVERIFY(f.click(QStringLiteral("cash-payment-cancel")));
    QTRY_VERIFY(opened.result->has_value());
    // Cancelling is an answer of its own: false, not an empty inner value. The callback never ran.
    QCOMPARE(**opened.result, std::optional<bool>(false));
    QCOMPARE(opened.held->runs, 0);
  }
};

CORVEL_TEST(CashPaymentDialogTest);

#include "tst_cash_payment_dialog.moc"
