/*
 * Drives QtWindowManager over a real QWidget through maximise, restore, full screen and back,
 * waiting for each state before it asks for the next.
 */
#include "platform/desktop/qt_window_manager.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QWidget>

using namespace corvel;

class QtWindowManagerTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Full screen from a maximised window: leave the maximised state, then full screen, and back.
  void leavesAndEntersTheMaximisedState() {
    QWidget window;
    platform::QtWindowManager manager(&window);
    window.resize(400, 300);
    manager.maximize();
    // The window state may change only once events are handled, so the check polls instead of
    // reading once.
    QTRY_VERIFY(manager.isMaximized());
    QVERIFY(manager.isVisible());
    manager.unmaximize();
    QTRY_VERIFY(!manager.isMaximized());
    manager.setFullScreen(true);
    QTRY_VERIFY(manager.isFullScreen());
    QVERIFY(!manager.isMaximized());
    manager.setFullScreen(false);
    QTRY_VERIFY(!manager.isFullScreen());
    manager.maximize();
    QTRY_VERIFY(manager.isMaximized());
  }
};
CORVEL_TEST(QtWindowManagerTest);

#include "tst_qt_window_manager.moc"
