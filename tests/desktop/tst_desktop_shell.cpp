#include "app/desktop/desktop_shell.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/desktop/qt_tray.h"
#include "platform/services/platform_registry.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <algorithm>
#include <stdexcept>

using namespace corvel;
using namespace std::chrono_literals;
using test::FakePlatform;

namespace {

std::unique_ptr<DesktopShell> setUp(FakePlatform& platform, QStringList arguments = {},
                                    platform::Scheduler& scheduler = platform::systemScheduler()) {
  return test::runTask(setUpDesktopShell(platform.registry(), std::move(arguments), "Mở", "Thoát hẳn", scheduler));
}

// A widget that takes the keys it gets, noting them.
class KeyTaker : public QWidget {
 public:
  using QWidget::QWidget;
  QList<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    keys.append(event->key());
    event->accept();
  }
};

// A key press as the window system delivers it, through the application's event filters and, when
// `receiver` does not take it, on to its parents.
void press(QWidget* receiver, Qt::Key key, bool autoRepeat = false) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
  QApplication::sendEvent(receiver, &event);
}

}  // namespace

class DesktopShellTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void buildsTheTrayInTheGivenLabels() {
    FakePlatform platform;
    const auto shell = setUp(platform);
    QCOMPARE(desktopShell(), shell.get());
    QVERIFY(shell->trayReady());
    test::FakeTray& tray = platform.tray();
    QCOMPARE(tray.iconPath, QString::fromLatin1(trayIconPath));
    QVERIFY(!QImage(tray.iconPath).isNull());  // the icon is in the app's resources
    QCOMPARE(tray.toolTip, "Corvel Staff");
    const QList<platform::TrayMenuItem> menu{{"mo", "Mở"}, platform::TrayMenuItem::separator(), {"thoat", "Thoát hẳn"}};
    QCOMPARE(tray.menu, menu);
    QVERIFY(platform.windowManager().preventClose);
    QVERIFY(!platform.windowManager().visible);  // the runner shows the window, not the shell
  }

  void theShellReferenceEndsWithTheShell() {
    FakePlatform platform;
    setUp(platform).reset();
    QCOMPARE(desktopShell(), nullptr);
  }

  void closingHidesWhileTheTrayWorks() {
    FakePlatform platform;
    const auto shell = setUp(platform);
    test::FakeWindowManager& window = platform.windowManager();
    window.visible = true;
    window.userCloses();
    QVERIFY(!window.visible);
    QVERIFY(!window.destroyed);
    QVERIFY(platform.tray().shown);
  }

  void openComesBackRestoredAndFocused_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("menu item") << true;
    QTest::newRow("click on the icon") << false;
  }
  void openComesBackRestoredAndFocused() {
    QFETCH(bool, byMenu);
    FakePlatform platform;
    const auto shell = setUp(platform, {"--hidden"});
    test::FakeWindowManager& window = platform.windowManager();
    window.minimized = true;
    if (byMenu) {
      platform.tray().clickMenuItem("mo");
    } else {
      platform.tray().click();
    }
    QVERIFY(window.visible);
    QVERIFY(!window.minimized);
    QCOMPARE(window.focusCount, 1);
  }

  void quitEndsTheProgramOnce() {
    FakePlatform platform;
    const auto shell = setUp(platform);
    test::FakeWindowManager& window = platform.windowManager();
    test::FakeTray& tray = platform.tray();
    tray.clickMenuItem("thoat");
    QVERIFY(shell->quitting());
    QVERIFY(!shell->trayReady());
    QVERIFY(tray.destroyed);
    QVERIFY(!window.preventClose);
    QVERIFY(window.destroyed);

    window.destroyed = false;
    shell->quitApp();
    QVERIFY(!window.destroyed);
    window.userCloses();  // closes are no longer prevented
    QVERIFY(window.destroyed);
  }

  void unknownMenuKeysAreIgnored() {
    FakePlatform platform;
    const auto shell = setUp(platform);
    platform.tray().clickMenuItem("mo ");
    platform.tray().clickMenuItem("");
    QVERIFY(!platform.windowManager().visible);
    QVERIFY(!shell->quitting());
  }

  // Without a tray the window must not stay hidden: the user would have neither.
  void aFailedTrayLeavesAShellWithoutOne_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("shown");
    QTest::newRow("started hidden") << QStringList{"--hidden"} << true;
    QTest::newRow("started normally") << QStringList{} << false;
    QTest::newRow("hidden only inside another argument") << QStringList{"--hidden=1"} << false;
  }
  void aFailedTrayLeavesAShellWithoutOne() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, shown);
    FakePlatform platform;
    platform.failTray();
    const auto shell = setUp(platform, arguments);
    QCOMPARE(desktopShell(), shell.get());
    QVERIFY(!shell->trayReady());
    test::FakeWindowManager& window = platform.windowManager();
    QCOMPARE(window.visible, shown);
    QVERIFY(!window.preventClose);
    window.userCloses();
    QVERIFY(window.destroyed);  // without a tray, closing closes
  }

  // The Qt tray refuses a desktop without a notification area (offscreen has none).
  void withoutASystemTrayAHiddenStartShowsTheWindow() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) QSKIP("this desktop has a system tray");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, platform::QtTray());
    FakePlatform platform;
    platform.registry().add<platform::Tray>([] { return std::make_unique<platform::QtTray>(); });
    const auto shell = setUp(platform, {"--hidden"});
    QVERIFY(!shell->trayReady());
    QVERIFY(platform.windowManager().visible);
    QVERIFY(!platform.windowManager().preventClose);
  }

  // F11 on a maximised window leaves the maximised state first, waiting for the window manager
  // (at most 50 polls, 10 ms apart), then enters full screen; F11 again maximises it again.
  void f11FromAMaximisedWindowAndBack_data() {
    QTest::addColumn<int>("lag");
    QTest::addColumn<int>("waitMs");
    QTest::newRow("leaves at once") << 0 << 0;
    QTest::newRow("leaves after three polls") << 3 << 30;
    QTest::newRow("never seen to leave") << 1000 << 500;
  }
  void f11FromAMaximisedWindowAndBack() {
    QFETCH(int, lag);
    QFETCH(int, waitMs);
    platform::VirtualScheduler scheduler;
    FakePlatform platform;
    const auto shell = setUp(platform, {}, scheduler);
    test::FakeWindowManager& window = platform.windowManager();
    window.maximize();
    window.maximizedLag = lag;
    KeyTaker view;

    press(&view, Qt::Key_F11);
    QVERIFY(view.keys.isEmpty());  // handled by the shell
    QVERIFY(shell->isFullScreen());
    if (waitMs > 0) {
      scheduler.advance(std::chrono::milliseconds(waitMs - 1));
      QVERIFY(!window.fullScreen);
      scheduler.advance(1ms);
    }
    QVERIFY(window.fullScreen);
    QVERIFY(!window.maximized);
    QCOMPARE(window.maximizedQueries, 1 + std::min(lag + 1, unmaximizePolls));

    press(&view, Qt::Key_F11);
    QVERIFY(!shell->isFullScreen());
    QVERIFY(!window.fullScreen);
    QVERIFY(window.maximized);
    QCOMPARE(scheduler.pendingTimers(), 0);
  }

  void f11OnANormalWindowNeverMaximisesIt() {
    FakePlatform platform;
    const auto shell = setUp(platform);
    test::FakeWindowManager& window = platform.windowManager();
    window.visible = true;
    KeyTaker view;
    press(&view, Qt::Key_F11);
    QVERIFY(window.fullScreen);
    press(&view, Qt::Key_F11);
    QVERIFY(!window.fullScreen);
    QVERIFY(!window.maximized);
    QCOMPARE(window.maximizeCount, 0);
  }

  // Escape leaves full screen and still reaches the view, which may close a dialog with it; the
  // filter sees the key again at each parent, and full screen ends once.
  void escapeIsNeverConsumed_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("in full screen") << true;
    QTest::newRow("not in full screen") << false;
  }
  void escapeIsNeverConsumed() {
    QFETCH(bool, fullScreen);
    FakePlatform platform;
    const auto shell = setUp(platform);
    test::FakeWindowManager& window = platform.windowManager();
    window.maximize();
    KeyTaker parent;
    auto* child = new QWidget(&parent);  // passes keys on to its parent
    if (fullScreen) test::runTask(shell->setFullScreen(true));
    press(child, Qt::Key_Escape);
    QCOMPARE(parent.keys, QList<int>{Qt::Key_Escape});
    QVERIFY(!shell->isFullScreen());
    QVERIFY(!window.fullScreen);
    QVERIFY(window.maximized);
    QCOMPARE(window.maximizeCount, fullScreen ? 2 : 1);
  }

  void aHeldF11TogglesOnce() {
    FakePlatform platform;
    const auto shell = setUp(platform);
    KeyTaker view;
    press(&view, Qt::Key_F11);
    for (int i = 0; i < 5; ++i) press(&view, Qt::Key_F11, true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F11, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    QVERIFY(shell->isFullScreen());
    QVERIFY(platform.windowManager().fullScreen);
    QCOMPARE(view.keys, QList<int>(5, Qt::Key_F11));  // the repeats are not the shell's
  }

  // Every change of the flag is told once, whether F11, Escape or a caller changed it.
  void eachFullScreenChangeIsTold() {
    FakePlatform platform;
    const auto shell = setUp(platform);
    QSignalSpy changes(shell.get(), &DesktopShell::fullScreenChanged);
    KeyTaker view;
    press(&view, Qt::Key_F11);
    press(&view, Qt::Key_Escape);
    press(&view, Qt::Key_Escape);  // already out: nothing changes
    test::runTask(shell->setFullScreen(true));
    test::runTask(shell->setFullScreen(true));
    QCOMPARE(changes.size(), 3);
    QCOMPARE(changes.at(0).at(0).toBool(), true);
    QCOMPARE(changes.at(1).at(0).toBool(), false);
    QCOMPARE(changes.at(2).at(0).toBool(), true);
  }

  void noWindowMeansNoShell() {
    platform::PlatformRegistry registry;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, test::runTask(setUpDesktopShell(registry, {}, "Open", "Quit")));
    QCOMPARE(desktopShell(), nullptr);
  }
};
CORVEL_TEST(DesktopShellTest);

#include "tst_desktop_shell.moc"
