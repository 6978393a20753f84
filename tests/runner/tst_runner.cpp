/*
 * Runs Runner with small entry points and checks the window's life: hidden while the entry point
 * works, shown after it unless "--hidden" was given, and gone when the app fails or the window is
 * destroyed. An entry point is a coroutine that gets an AppLaunch and gives back the app whose
 * root view goes into the window. The recording ones write what they saw to the shared record,
 * which is cleared before each test. Showing and finishing may come in a later turn of the event
 * loop, so tests turn it before they check.
 */
#include "platform/desktop/window_manager.h"
#include "platform/services/platform_registry.h"
#include "runner/main_window.h"
#include "runner/runner.h"
#include "tests/support/test_main.h"

#include <QCoroSignal>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using namespace corvel;
using corvel::runner::Runner;

namespace {

// What the entry points below saw.
struct EntryRecord {
  int calls = 0;
  QStringList arguments;
  // Both flags start as true, so a check for false passes only if the entry point really ran and
  // looked.
  bool windowVisibleAtEntry = true;
  bool windowVisibleWhenDone = true;
};
EntryRecord record;

// Holds gatedEntry until the test opens it.
class Gate : public QObject {
  Q_OBJECT
 Q_SIGNALS:
  void opened();
};
// Points at a local of the test that uses it. It must be set before the runner starts, because
// gatedEntry reads it as soon as it waits.
Gate* gate = nullptr;

class TestApp final : public RunningApp {
 public:
  TestApp() : root_(new QLabel(QStringLiteral("root"))) { root_->setObjectName(QStringLiteral("test-root")); }
  // The window may already have deleted the label as its child. The QPointer is null then, and
  // deleting null does nothing.
  ~TestApp() override { delete root_.data(); }
  QWidget* rootView() const override { return root_; }

 private:
  QPointer<QLabel> root_;
};

class ViewlessApp final : public RunningApp {
 public:
  QWidget* rootView() const override { return nullptr; }
};

// Asks through the launch's own platform, so the entry points see the window just as a real app
// would.
bool windowVisible(AppLaunch& launch) { return launch.platform->get<platform::WindowManager>().isVisible(); }

// Never suspends, and a QCoro task starts running when called, so the record is filled by the time
// the call returns.
QCoro::Task<std::unique_ptr<RunningApp>> recordingEntry(AppLaunch launch) {
  ++record.calls;
  record.arguments = launch.arguments;
  record.windowVisibleAtEntry = windowVisible(launch);
  co_return std::make_unique<TestApp>();
}

// The launch is taken by value, so it lives in the coroutine's frame and can still be used after
// the wait.
QCoro::Task<std::unique_ptr<RunningApp>> gatedEntry(AppLaunch launch) {
  ++record.calls;
  record.windowVisibleAtEntry = windowVisible(launch);
  co_await qCoro(gate, &Gate::opened);
  record.windowVisibleWhenDone = windowVisible(launch);
  co_return std::make_unique<TestApp>();
}

QCoro::Task<std::unique_ptr<RunningApp>> throwingEntry(AppLaunch) {
  throw std::runtime_error("the service address is not https");
  // Never reached, but it makes this function a coroutine. Without it the exception would leave
  // the call itself instead of being kept in the task until that is awaited.
  co_return std::unique_ptr<RunningApp>();
}

QCoro::Task<std::unique_ptr<RunningApp>> appLessEntry(AppLaunch) { co_return std::unique_ptr<RunningApp>(); }

QCoro::Task<std::unique_ptr<RunningApp>> viewlessEntry(AppLaunch) { co_return std::make_unique<ViewlessApp>(); }

// Lets every event posted before this call be handled.
void finishTurn() {
  bool turned = false;
  // Posted calls are handled in order, so once this one has run, those queued earlier have run
  // too.
  QMetaObject::invokeMethod(
      qApp, [&turned] { turned = true; }, Qt::QueuedConnection);
  QTRY_VERIFY(turned);
}

}  // namespace

// Lets an entry point be a test data column.
Q_DECLARE_METATYPE(corvel::runner::AppEntry)

class RunnerTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test calls init before each test and each data row, so no count or flag carries over.
  void init() { record = {}; }

  void opensTheWindowHiddenAndShowsItAfterTheEntryPoint_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no arguments") << QStringList{} << true;
    QTest::newRow("--hidden") << QStringList{"--hidden"} << false;
    QTest::newRow("--hidden among others") << QStringList{"--x", "--hidden"} << false;
    QTest::newRow("letter case differs") << QStringList{"--Hidden"} << true;
    // Only the exact argument hides the window, and the text beyond ASCII must reach the entry
    // point unchanged.
    QTest::newRow("more characters after it") << QStringList{"--hiddenx", "Quán"} << true;
  }
  void opensTheWindowHiddenAndShowsItAfterTheEntryPoint() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, shown);
    Runner runner(arguments, nullptr, &recordingEntry);
    QVERIFY(!runner.start());

    QWidget* window = runner.window();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Corvel Staff"));
    QCOMPARE(window->pos(), QPoint(10, 10));
    QCOMPARE(window->size(), QSize(1280, 720));
    QCOMPARE(record.calls, 1);
    QCOMPARE(record.arguments, arguments);  // unchanged, order kept
    QVERIFY(!record.windowVisibleAtEntry);
    auto* root = window->findChild<QWidget*>(QStringLiteral("test-root"));
    QVERIFY(root);
    // The app's view must sit inside the main window and not be a window of its own.
    QCOMPARE(root->window(), window);
    QVERIFY(!window->isVisible());  // not in the turn the entry point returned in

    finishTurn();
    QCOMPARE(window->isVisible(), shown);
    // A window that is shown is also maximized; one started hidden is neither.
    QCOMPARE(window->isMaximized(), shown);
  }

  void keepsTheWindowHiddenWhileTheEntryPointRuns() {
    // Declared before the runner, so it outlives the coroutine that waits for its signal.
    Gate opener;
    gate = &opener;
    Runner runner({}, nullptr, &gatedEntry);
    runner.start();
    QCOMPARE(record.calls, 1);
    // One turn is enough to show the window once an entry point has returned. Staying hidden after
    // two means that it waits for the entry point and is not merely late.
    finishTurn();
    finishTurn();
    QVERIFY(!runner.window()->isVisible());

    Q_EMIT opener.opened();
    QTRY_VERIFY(runner.window()->isVisible());
    QVERIFY(!record.windowVisibleWhenDone);
    QVERIFY(runner.window()->isMaximized());
    gate = nullptr;
  }

  void endsWithOneWhenTheAppCannotStart_data() {
    QTest::addColumn<corvel::runner::AppEntry>("entry");
    // Wrapped explicitly, because a row value must have exactly the column's type and a bare
    // function pointer does not.
    QTest::newRow("entry point throws") << corvel::runner::AppEntry(&throwingEntry);
    QTest::newRow("no app") << corvel::runner::AppEntry(&appLessEntry);
    QTest::newRow("no root view") << corvel::runner::AppEntry(&viewlessEntry);
  }
  void endsWithOneWhenTheAppCannotStart() {
    QFETCH(corvel::runner::AppEntry, entry);
    Runner runner({}, nullptr, entry);
    // Connected before start, so a signal sent during start is counted too.
    QSignalSpy finished(&runner, &Runner::finished);
    runner.start();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 1);
    QVERIFY(!runner.window());  // nothing of the program stays behind
    // One more turn would bring out a second finished signal, if the failure were reported twice.
    finishTurn();
    QCOMPARE(finished.count(), 1);
  }

  void endsWithZeroOnceTheWindowIsDestroyed() {
    Runner runner({}, nullptr, &recordingEntry);
    QSignalSpy finished(&runner, &Runner::finished);
    runner.start();
    QTRY_VERIFY(runner.window()->isVisible());
    auto& windowManager = runner.platform().get<platform::WindowManager>();
    // With closing prevented, only a destroy that skips the close request can end the run with 0.
    windowManager.setPreventClose(true);
    windowManager.destroy();  // stronger than a prevented close
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    QVERIFY(!runner.window());
  }

  void aPreventedCloseKeepsTheWindowAndTellsTheApp() {
    Runner runner({}, nullptr, &recordingEntry);
    QSignalSpy finished(&runner, &Runner::finished);
    runner.start();
    QTRY_VERIFY(runner.window()->isVisible());
    auto& windowManager = runner.platform().get<platform::WindowManager>();
    QSignalSpy closeRequested(&windowManager, &platform::WindowManager::closeRequested);

    windowManager.setPreventClose(true);
    // QWidget::close returns false when the close event is ignored. The app hears of the attempt
    // through closeRequested and the window stays open.
    QVERIFY(!runner.window()->close());
    QCOMPARE(closeRequested.count(), 1);
    QVERIFY(runner.window()->isVisible());
    // Gives a wrongly queued end of the program time to arrive before the count is checked.
    finishTurn();
    QCOMPARE(finished.count(), 0);

    windowManager.setPreventClose(false);
    QVERIFY(runner.window()->close());
    QTRY_COMPARE(finished.count(), 1);  // a close that is not prevented destroys the window
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    // Still 1 from the first attempt: a close that goes through is not announced to the app.
    QCOMPARE(closeRequested.count(), 1);
  }

  void windowManagerActsOnTheMainWindow() {
    // Starting hidden keeps the runner from showing and maximizing the window itself, so each
    // change below comes from the test's own calls.
    Runner runner({"--hidden"}, nullptr, &recordingEntry);
    runner.start();
    finishTurn();
    QWidget* window = runner.window();
    auto& windowManager = runner.platform().get<platform::WindowManager>();
    QVERIFY(!windowManager.isVisible());

    windowManager.show();
    QVERIFY(window->isVisible());
    // Minimized through the widget and not the manager, to check that the manager reads the
    // window's actual state.
    window->showMinimized();
    QVERIFY(windowManager.isMinimized());
    // Focusing a minimized window has to bring it back first.
    windowManager.focus();
    QVERIFY(!window->isMinimized());
    QVERIFY(window->isVisible());
    windowManager.maximize();
    QVERIFY(window->isMaximized());
    windowManager.setFullScreen(true);
    QVERIFY(windowManager.isFullScreen());
    windowManager.setFullScreen(false);
    QVERIFY(!window->isFullScreen());
    // Leaving full screen returns to the state before it, which was maximized, and not to the
    // normal size.
    QVERIFY(window->isMaximized());
    windowManager.restore();
    QVERIFY(!window->isMaximized());
    windowManager.hide();
    QVERIFY(!window->isVisible());
  }
};
CORVEL_TEST(RunnerTest);

#include "tst_runner.moc"
