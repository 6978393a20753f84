/*
 * Checks which view a KeptViewsStack shows for each state of an AsyncValue, and which widgets
 * outlive a change of state. StackWindow supplies the window, the texts and a line edit as the
 * data view; showStateOf() picks the view, and its result says whether the data view is the one on
 * screen. Widget lifetime is followed with QPointer, which turns null when its widget is
 * destroyed. Tests that expect a widget to survive flush deferred deletions first, so that a
 * pending delete cannot go unnoticed.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/stale_data_banner.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

using namespace corvel;
using platform::AsyncValue;
using Shown = KeptViewsStack::Shown;
using ErrorOverData = KeptViewsStack::ErrorOverData;

// Lets the enum be a column type in the data tables. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(corvel::KeptViewsStack::Shown)
Q_DECLARE_METATYPE(corvel::KeptViewsStack::ErrorOverData)

namespace {

std::exception_ptr failure(const char* what = "boom") { return std::make_exception_ptr(std::runtime_error(what)); }

// A loading value that still carries the data or error of the previous one, as during a reload.
AsyncValue<int> reloading(const AsyncValue<int>& previous) {
  return AsyncValue<int>::loading().copyWithPrevious(previous);
}

// A window in the app's text scope with a stack whose data view is a field the test types into
// (what a rebuilt view would lose) and a stale banner.
struct StackWindow {
  QWidget root;
  KeptViewsStack* stack;
  QLineEdit* field;
  int retries = 0;
  AsyncViewTexts texts;

  StackWindow() {
    setLocalizationScope(&root, QLocale(QLocale::English));
    auto* column = new QVBoxLayout(&root);
    field = new QLineEdit;
    stack = new KeptViewsStack(field, &root);
    stack->setStaleBanner(new StaleDataBanner(
        QStringLiteral("Out of date"), [] {}, QStringLiteral("Retry")));
    column->addWidget(stack);
    // Captures this, so the struct has to stay where it was built; its QWidget member already
    // rules out copying.
    texts.onRetry = [this] { ++retries; };
    texts.retryLabel = QStringLiteral("Load again");
    texts.retryingMessage = QStringLiteral("Retrying…");
    texts.errorTextFor = [](std::exception_ptr error) -> std::optional<QString> {
      try {
        // An exception_ptr can be read only by rethrowing it. The mapper knows runtime_error, the
        // type that failure() makes; another type would leave the mapper as an exception.
        std::rethrow_exception(error);
      } catch (const std::runtime_error& caught) {
        return QString::fromUtf8(caught.what());
      }
    };
    root.resize(400, 500);
    root.show();
  }

  // The message of the failed view on screen.
  QString failureMessage() const {
    // Looks inside the current view alone, so a replaced failure view that still awaits deletion
    // is not read by mistake. Without a message label the result is a null string.
    auto* message = stack->current()->findChild<QLabel*>(QStringLiteral("async-state-message"));
    return message ? message->text() : QString();
  }
};

}  // namespace

class KeptViewsStackTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Each state of a value, on its own and over data that the screen showed before.
  void eachStateHasItsView_data() {
    // An index into the values array in eachStateHasItsView(), so the two must keep the same
    // order.
    QTest::addColumn<int>("row");
    QTest::addColumn<ErrorOverData>("overData");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<bool>("stale");
    QTest::newRow("first load") << 0 << ErrorOverData::staleBanner << Shown::loading << false;
    QTest::newRow("data") << 1 << ErrorOverData::staleBanner << Shown::data << false;
    QTest::newRow("data reloading") << 2 << ErrorOverData::staleBanner << Shown::data << false;
    QTest::newRow("failed over data, banner") << 3 << ErrorOverData::staleBanner << Shown::data << true;
    // The same value as the row above: overData alone decides between the old data with a banner
    // and the failure view.
    QTest::newRow("failed over data, failure") << 3 << ErrorOverData::failure << Shown::failure << false;
    // This value carries both old data and an error while it loads. The failure view is expected
    // to stay up, not to give way to the data or to the retrying view.
    QTest::newRow("reloading after a failure over data") << 4 << ErrorOverData::failure << Shown::failure << false;
    QTest::newRow("failed") << 5 << ErrorOverData::staleBanner << Shown::failure << false;
    // Retrying is the view for loading after an error with no data to fall back on.
    QTest::newRow("retrying") << 6 << ErrorOverData::staleBanner << Shown::retrying << false;
  }
  void eachStateHasItsView() {
    QFETCH(int, row);
    QFETCH(ErrorOverData, overData);
    QFETCH(Shown, shown);
    QFETCH(bool, stale);
    const auto data = AsyncValue<int>::data(3);
    const auto failed = AsyncValue<int>::failure(failure());
    const AsyncValue<int> values[] = {
        AsyncValue<int>::loading(),
        data,
        reloading(data),
        failed.copyWithPrevious(data),
        reloading(failed.copyWithPrevious(data)),
        failed,
        reloading(failed),
    };
    StackWindow w;
    // The return value is true exactly when the data view is shown, so a caller knows whether to
    // fill it.
    QCOMPARE(w.stack->showStateOf(values[row], w.texts, overData), shown == Shown::data);
    QCOMPARE(w.stack->shown(), shown);
    QCOMPARE(w.field->isVisible(), shown == Shown::data);
    QCOMPARE(w.stack->staleBanner()->isVisible(), stale);
    if (shown == Shown::failure) QCOMPARE(w.failureMessage(), QStringLiteral("boom"));
  }

  // The data view lives through every state: what was typed and where the cursor stood come back.
  void aReloadAndAFailureKeepTheDataView() {
    StackWindow w;
    const auto data = AsyncValue<int>::data(3);
    QVERIFY(!w.stack->showStateOf(AsyncValue<int>::loading(), w.texts));
    QVERIFY(w.stack->showStateOf(data, w.texts));
    QTest::keyClicks(w.field, "table nine");
    // In the middle of the ten characters typed, because setting the text again would move the
    // cursor to the end and so give itself away.
    w.field->setCursorPosition(5);
    const QPointer<QLineEdit> field = w.field;
    QVERIFY(w.stack->showStateOf(reloading(data), w.texts));
    QVERIFY(!w.stack->showStateOf(AsyncValue<int>::failure(failure()).copyWithPrevious(data), w.texts,
                                  ErrorOverData::failure));
    QVERIFY(!w.stack->showStateOf(AsyncValue<int>::loading(), w.texts));
    QVERIFY(w.stack->showStateOf(AsyncValue<int>::data(4), w.texts));
    // deleteLater() takes effect when the event loop handles it. Handling it here makes a data
    // view that was scheduled for deletion turn the QPointer null before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(field);
    QCOMPARE(w.stack->current(), w.field);
    QCOMPARE(w.field->text(), QStringLiteral("table nine"));
    QCOMPARE(w.field->cursorPosition(), 5);
  }

  // Retry runs the screen's retry; the failure view stays while its message does and goes once
  // another state replaces it.
  void retryRunsAndTheFailureViewIsKeptWhileItsMessageIs() {
    StackWindow w;
    QVERIFY(!w.stack->showStateOf(AsyncValue<int>::failure(failure()), w.texts));
    const QPointer<QWidget> first = w.stack->current();
    auto* retry = first->findChild<SecondaryButton*>(QStringLiteral("async-state-action"));
    QVERIFY(retry);
    QCOMPARE(retry->text(), QStringLiteral("Load again"));
    QTest::mouseClick(retry, Qt::LeftButton);
    QCOMPARE(w.retries, 1);

    // A new exception object with the same text. The view is kept by message, not by exception, so
    // the widget has to be the same one.
    QVERIFY(!w.stack->showStateOf(AsyncValue<int>::failure(failure()), w.texts));
    QCOMPARE(w.stack->current(), first.data());
    QVERIFY(!w.stack->showStateOf(AsyncValue<int>::failure(failure("no network")), w.texts));
    QVERIFY(w.stack->current() != first.data());
    QCOMPARE(w.failureMessage(), QStringLiteral("no network"));
    // The old view may go a little after it is replaced, so this waits for it.
    QTRY_VERIFY(!first);

    // Without a text for the failure, the screen's own failure text.
    w.texts.errorTextFor = {};
    w.texts.errorText = QStringLiteral("Could not load the tables");
    QVERIFY(!w.stack->showStateOf(AsyncValue<int>::failure(failure()), w.texts));
    QCOMPARE(w.failureMessage(), QStringLiteral("Could not load the tables"));
  }

  // A view of the screen's own (an empty state) survives the states shown between.
  void theScreensOwnViewIsKeptAcrossOtherStates() {
    StackWindow w;
    auto* empty = new QLabel(QStringLiteral("Nothing here"));
    const QPointer<QLabel> kept = empty;
    w.stack->showOther(empty);
    QCOMPARE(w.stack->shown(), Shown::other);
    w.stack->showLoading();
    // A direct showFailure() gives a view whose button is named error-retry-action, while the
    // failure view from showStateOf() uses async-state-action.
    w.stack->showFailure(QStringLiteral("boom"), [] {});
    QVERIFY(w.stack->current()->findChild<SecondaryButton*>(QStringLiteral("error-retry-action")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Stops the test here if the label was destroyed, before the raw pointer is used again.
    QVERIFY(kept);
    w.stack->showOther(empty);
    QCOMPARE(w.stack->current(), empty);
    QVERIFY(empty->isVisible());
  }
};

CORVEL_TEST(KeptViewsStackTest);
#include "tst_kept_views_stack.moc"
