#include "app/desktop/desktop_shell.h"
#include "platform/services/platform_registry.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QImage>
#include <QTest>
#include <stdexcept>

using namespace corvel;
using test::FakePlatform;

namespace {

std::unique_ptr<DesktopShell> setUp(FakePlatform& platform, QStringList arguments = {}) {
  return test::runTask(setUpDesktopShell(platform.registry(), std::move(arguments), "Mở", "Thoát hẳn"));
}

void breakTray(FakePlatform& platform) {
  platform.registry().add<platform::Tray>(
      []() -> std::unique_ptr<platform::Tray> { throw std::runtime_error("no notification area"); });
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
    const QList<platform::TrayMenuItem> menu{{"mo", "Mở"}, {"thoat", "Thoát hẳn"}};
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
    breakTray(platform);
    const auto shell = setUp(platform, arguments);
    QCOMPARE(desktopShell(), shell.get());
    QVERIFY(!shell->trayReady());
    test::FakeWindowManager& window = platform.windowManager();
    QCOMPARE(window.visible, shown);
    QVERIFY(!window.preventClose);
    window.userCloses();
    QVERIFY(window.destroyed);  // without a tray, closing closes
  }

  void noWindowMeansNoShell() {
    platform::PlatformRegistry registry;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, test::runTask(setUpDesktopShell(registry, {}, "Open", "Quit")));
    QCOMPARE(desktopShell(), nullptr);
  }
};
CORVEL_TEST(DesktopShellTest);

#include "tst_desktop_shell.moc"
