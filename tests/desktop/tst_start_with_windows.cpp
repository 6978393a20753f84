/*
 * Checks the start-with-Windows registration at two levels: the functions that read and write it
 * through a DesktopShell, and the switch in the desktop app dialog. FakePlatform holds the
 * autostart values and preferences in place of the system's and can be told to fail reads or
 * writes. The dialog is not handed a shell but works with the one that exists, so tests that need
 * a working switch create the shell before the DialogWindow.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/desktop/desktop_app_dialog.h"
#include "app/desktop/desktop_shell.h"
#include "app/desktop/start_with_windows.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/plain_label.h"
#include "app/ui/toggle_switch.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace corvel;
using namespace std::chrono_literals;
using test::FakePlatform;

namespace {

const QString defaultAppliedKey = QString::fromLatin1(autostartDefaultAppliedKey);

// Callers declare the platform before the shell, so that it is destroyed after the shell that uses
// it.
std::unique_ptr<DesktopShell> setUpShell(FakePlatform& platform) {
  return test::runTask(setUpDesktopShell(platform.registry(), {}, "Mở", "Thoát hẳn"));
}

// The quotes keep a path with spaces together as one argument. For a program at /opt/my app/staff
// the command is "/opt/my app/staff" --hidden, quotes included.
QString ownCommand() { return u'"' + QCoreApplication::applicationFilePath() + QStringLiteral("\" --hidden"); }

// A window in the app's language with the desktop app dialog open over it.
struct DialogWindow {
  QWidget root;
  // Becomes null by itself when the dialog is deleted, which is how a test sees that it has
  // closed.
  QPointer<DesktopAppDialog> dialog;

  explicit DialogWindow(QLocale::Language language = QLocale::Vietnamese, int width = 800) {
    // Set before the dialog opens, so that its texts are built in this language.
    setLocalizationScope(&root, QLocale(language));
    root.resize(width, 700);
    root.show();
    OverlayHost::of(&root)->setTimings({0ms, 0ms, 0ms, 0ms, 250ms, 250ms, 3000ms});
    openAppDialog(
        &root, [](ModalRoute* route) { return new DesktopAppDialog(route); }, true);
    dialog = root.findChild<DesktopAppDialog*>();
  }
  ToggleSwitch* toggle() const { return root.findChild<ToggleSwitch*>(QStringLiteral("desktop-khoi-dong")); }
  // isVisibleTo asks whether the label would show if the dialog did, so the answer does not depend
  // on the dialog being on screen yet. A label that does not exist counts as no error.
  bool errorShown() const {
    auto* error = root.findChild<PlainLabel*>(QStringLiteral("desktop-khoi-dong-loi"));
    return error && error->isVisibleTo(dialog);
  }
  void clickSwitch() const { QTest::mouseClick(toggle(), Qt::LeftButton); }
  // The dialog is as tall as its content, which shows whole, without scrolling.
  bool contentShownWhole() const {
    // Wrapped text needs more height the narrower it gets, so the content is asked for its height
    // at the width it really has.
    const QWidget* viewport = dialog->body()->viewport();
    return viewport->height() >= dialog->content()->heightForWidth(viewport->width());
  }
};

}  // namespace

class StartWithWindowsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The first desk registration switches it on; once the user switched it off it stays off.
  void theDefaultIsAppliedOnce() {
    FakePlatform platform;
    const auto shell = setUpShell(platform);
    QCOMPARE(startWithWindowsCommand(*shell), ownCommand());
    test::runTask(ensureDefaultAutostart(*shell));
    QCOMPARE(platform.autostart().values, (QMap<QString, QString>{{"Pemdax.CorvelStaff", ownCommand()}}));
    QCOMPARE(platform.preferences().get(defaultAppliedKey), QStringLiteral("true"));
    QVERIFY(isStartWithWindowsOn(*shell));

    setStartWithWindows(*shell, false);
    QVERIFY(platform.autostart().values.isEmpty());
    // The preference written by the first call marks the default as applied, so this call leaves
    // the user's choice alone although no value is registered.
    test::runTask(ensureDefaultAutostart(*shell));
    QVERIFY(platform.autostart().values.isEmpty());
    // Only the first default counts as a write: removing the value adds none, and neither does the
    // second call.
    QCOMPARE(platform.autostart().writes, 1);
    setStartWithWindows(*shell, false);  // no value: no error
  }

  // A default that cannot be written fails and is tried again by the next call.
  void aFailedDefaultIsTriedAgain() {
    FakePlatform platform;
    const auto shell = setUpShell(platform);
    platform.autostart().writeFails = true;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, test::runTask(ensureDefaultAutostart(*shell)));
    // The mark may be set only after the write has succeeded. If it were set first, the next call
    // would take the default as applied and never try again.
    QCOMPARE(platform.preferences().get(defaultAppliedKey), std::nullopt);
    platform.autostart().writeFails = false;
    test::runTask(ensureDefaultAutostart(*shell));
    QVERIFY(isStartWithWindowsOn(*shell));
    QCOMPARE(platform.preferences().get(defaultAppliedKey), QStringLiteral("true"));
  }

  // The stored text must equal the command in full. A missing flag, missing quotes or another path
  // each make it count as off, even though some of these commands might still start a program.
  void onOnlyForThisProgramsExactCommand_data() {
    QTest::addColumn<QString>("stored");  // "-": none
    QTest::addColumn<bool>("on");
    QTest::newRow("none") << "-" << false;
    QTest::newRow("this program") << ownCommand() << true;
    QTest::newRow("moved program") << QStringLiteral("\"/old/place/corvel_staff_app\" --hidden") << false;
    QTest::newRow("without --hidden") << u'"' + QCoreApplication::applicationFilePath() + u'"' << false;
    QTest::newRow("unquoted") << QCoreApplication::applicationFilePath() + QStringLiteral(" --hidden") << false;
  }
  void onOnlyForThisProgramsExactCommand() {
    QFETCH(QString, stored);
    QFETCH(bool, on);
    FakePlatform platform;
    const auto shell = setUpShell(platform);
    // Written straight into the fake, since setStartWithWindows could only store the exact
    // command.
    if (stored != QLatin1String("-")) platform.autostart().values.insert(shell->appId(), stored);
    QCOMPARE(isStartWithWindowsOn(*shell), on);
  }

  void theDialogShowsAndChangesTheRegistration() {
    FakePlatform platform;
    const auto shell = setUpShell(platform);
    // Registered before the dialog opens, so the switch starts out on and the first click removes
    // the value.
    platform.autostart().values.insert(shell->appId(), ownCommand());
    DialogWindow window;
    QVERIFY(window.dialog);
    QVERIFY(window.toggle()->isChecked());
    QVERIFY(window.toggle()->isInteractive());
    QCOMPARE(window.toggle()->accessibleName(), QStringLiteral("Khởi động cùng Windows"));
    // The simulated click needs a switch that is on screen, so the test waits for it to appear.
    QTRY_VERIFY(window.toggle()->isVisible());
    window.clickSwitch();
    QVERIFY(!window.toggle()->isChecked());
    QVERIFY(platform.autostart().values.isEmpty());
    window.clickSwitch();
    QVERIFY(window.toggle()->isChecked());
    QVERIFY(isStartWithWindowsOn(*shell));
    QVERIFY(!window.errorShown());
  }

  // The switch goes back to where it was and the red message stays until the next change.
  void aFailedChangePutsTheSwitchBack() {
    FakePlatform platform;
    const auto shell = setUpShell(platform);
    platform.autostart().writeFails = true;
    // The narrow window leaves the text less width than the default 800, which makes the height
    // check below stricter.
    DialogWindow window(QLocale::Vietnamese, 390);
    QTRY_VERIFY(window.toggle()->isVisible());
    QVERIFY(!window.errorShown());
    QVERIFY(window.contentShownWhole());
    window.clickSwitch();
    // Nothing was registered, so the switch began off. The click tried to turn it on, the write
    // failed, and it is off again.
    QVERIFY(!window.toggle()->isChecked());
    QVERIFY(window.errorShown());
    // The new height may come only with a later layout pass, so this check waits while the first
    // one did not.
    QTRY_VERIFY(window.contentShownWhole());  // the dialog grew by the message
    QVERIFY(window.toggle()->isInteractive());
    QCOMPARE(window.root.findChild<PlainLabel*>(QStringLiteral("desktop-khoi-dong-loi"))->text(),
             QStringLiteral("Không lưu được cài đặt khởi động. Thử lại."));

    platform.autostart().writeFails = false;
    window.clickSwitch();
    QVERIFY(window.toggle()->isChecked());
    // A change that succeeds also clears the message of the one that failed.
    QVERIFY(!window.errorShown());
    QVERIFY(isStartWithWindowsOn(*shell));
  }

  // A registration that cannot be read shows off, and the switch can be used.
  void anUnreadableRegistrationShowsOff() {
    FakePlatform platform;
    const auto shell = setUpShell(platform);
    // The stored value would show as on, so an off switch here can only come from the failed read.
    platform.autostart().values.insert(shell->appId(), ownCommand());
    platform.autostart().readFails = true;
    DialogWindow window(QLocale::English);
    QVERIFY(!window.toggle()->isChecked());
    QVERIFY(window.toggle()->isInteractive());
    QCOMPARE(window.toggle()->accessibleName(), QStringLiteral("Start with Windows"));
  }

  void withoutAShellTheSwitchIsOffAndDisabled() {
    // Makes sure that no earlier test left a shell behind, which the dialog would otherwise use.
    QCOMPARE(desktopShell(), nullptr);
    DialogWindow window;
    QVERIFY(window.dialog);
    QCOMPARE(window.dialog->startsWithSystem(), false);
    QVERIFY(!window.toggle()->isChecked());
    QVERIFY(!window.toggle()->isInteractive());
  }

  // Close ends the dialog.
  void closeClosesTheDialog() {
    DialogWindow window;
    QTRY_VERIFY(window.toggle()->isVisible());
    auto* close = window.root.findChild<QWidget*>(QStringLiteral("desktop-app-close"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // Waits for the dialog to be deleted, not merely hidden: the pointer becomes null only then.
    QTRY_VERIFY(!window.dialog);
  }
};
CORVEL_TEST(StartWithWindowsTest);

#include "tst_start_with_windows.moc"
