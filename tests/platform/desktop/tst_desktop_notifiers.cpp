#include "platform/desktop/dbus_desktop_notifier_linux.h"
#include "platform/desktop/tray_desktop_notifier.h"
#include "tests/support/fakes/fake_tray.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

using namespace corvel;
using platform::DesktopNotification;

namespace {

// A notification server of our own on the session bus: it records every Notify and answers with
// ids from 100 on, the same id when it is asked to replace one it gave.
class FakeNotificationServer final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Call {
    QString appName;
    uint replacesId;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
  };

  QStringList capabilities;
  QList<Call> calls;

 public Q_SLOTS:
  QStringList GetCapabilities() { return capabilities; }
  uint Notify(const QString& appName, uint replacesId, const QString&, const QString& summary, const QString& body,
              const QStringList& actions, const QVariantMap& hints, int) {
    calls.append({appName, replacesId, summary, body, actions, hints});
    return replacesId != 0 ? replacesId : nextId_++;
  }

 private:
  uint nextId_ = 100;
};

const platform::DesktopNotifierSetup serverSetup{"Corvel Staff", "Pemdax.CorvelStaff", "guid", "Mở"};

void sendSignal(QDBusConnection& connection, const char* name, const QVariantList& arguments) {
  QDBusMessage signal =
      QDBusMessage::createSignal(QString::fromLatin1(platform::notificationsPath),
                                 QString::fromLatin1(platform::notificationsInterface), QString::fromLatin1(name));
  signal.setArguments(arguments);
  QVERIFY(connection.send(signal));
}

}  // namespace

class DesktopNotifiersTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void withoutABusTheSetUpFails() {
    const QDBusConnection broken =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
    platform::DbusDesktopNotifier notifier(broken);
    QVERIFY_THROWS_EXCEPTION(platform::DesktopNotifierError, test::runTask(notifier.initialize(serverSetup)));
    QVERIFY(!notifier.isReady());
    test::runTask(notifier.show({1, "title", "body", "/tables", false}));  // shows nothing, quietly
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
  }

  // Against a notification server on the session bus (the test runs in a bus of its own).
  void talksToTheNotificationServer() {
    if (!QDBusConnection::sessionBus().isConnected()) QSKIP("no session bus");
    platform::DbusDesktopNotifier unserved;
    if (!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QString::fromLatin1(platform::notificationsService))) {
      // Nobody serves notifications yet: the set-up fails.
      QVERIFY_THROWS_EXCEPTION(platform::DesktopNotifierError, test::runTask(unserved.initialize(serverSetup)));
    }

    FakeNotificationServer server;
    server.capabilities = {"actions", "body", "body-markup"};
    QDBusConnection serverBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notification-server"));
    QVERIFY(serverBus.registerObject(QString::fromLatin1(platform::notificationsPath), &server,
                                     QDBusConnection::ExportAllSlots));
    if (!serverBus.registerService(QString::fromLatin1(platform::notificationsService))) {
      QSKIP("another notification server owns the name on this bus");
    }

    platform::DbusDesktopNotifier notifier;
    test::runTask(notifier.initialize(serverSetup));
    QVERIFY(notifier.isReady());
    QSignalSpy taps(&notifier, &platform::DesktopNotifier::activated);

    test::runTask(notifier.show({7, "Bàn 5", "a < b & c > d", "/tables", false}));
    test::runTask(notifier.show({7, "Bàn 5", "again", "/tables", true}));
    test::runTask(notifier.show({8, "Corvel Staff", "New order received", "o-1", true}));
    QCOMPARE(server.calls.size(), 3);
    const FakeNotificationServer::Call& first = server.calls[0];
    QCOMPARE(first.appName, "Corvel Staff");
    QCOMPARE(first.replacesId, 0u);  // no server id yet
    QCOMPARE(first.summary, "Bàn 5");
    QCOMPARE(first.body, "a &lt; b &amp; c &gt; d");
    QCOMPARE(first.actions, (QStringList{"default", "Mở"}));
    QVERIFY(!first.hints.contains("urgency"));
    QCOMPARE(server.calls[1].replacesId, 100u);  // the server's id of the same notification
    QCOMPARE(server.calls[1].hints.value("urgency").toInt(), 2);
    QCOMPARE(server.calls[2].replacesId, 0u);

    sendSignal(serverBus, "ActionInvoked", {101u, QStringLiteral("default")});
    QVERIFY(taps.wait());
    QCOMPARE(taps.takeFirst().constFirst().toString(), "o-1");
    sendSignal(serverBus, "ActionInvoked", {100u, QStringLiteral("other")});    // not the tap
    sendSignal(serverBus, "ActionInvoked", {555u, QStringLiteral("default")});  // not ours
    sendSignal(serverBus, "ActionInvoked", {100u, QStringLiteral("default")});
    QVERIFY(taps.wait());
    QCOMPARE(taps.size(), 1);
    QCOMPARE(taps.takeFirst().constFirst().toString(), "/tables");

    // Closed, it cannot be replaced: the next one of the same id is new to the server. (The bus
    // keeps a sender's order: once the tap after the close arrived, the close was heard.)
    sendSignal(serverBus, "NotificationClosed", {100u, 2u});
    sendSignal(serverBus, "ActionInvoked", {101u, QStringLiteral("default")});
    QVERIFY(taps.wait());
    test::runTask(notifier.show({7, "Bàn 5", "x", "/tables", false}));
    QCOMPARE(server.calls.constLast().replacesId, 0u);

    // A server that shows bodies as plain text gets them as written.
    server.capabilities = {"actions", "body"};
    platform::DbusDesktopNotifier plain;
    test::runTask(plain.initialize(serverSetup));
    test::runTask(plain.show({9, "t", "a < b & c", "/x", false}));
    QCOMPARE(server.calls.constLast().body, "a < b & c");

    serverBus.unregisterService(QString::fromLatin1(platform::notificationsService));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-server"));
  }

  // The tray's messages carry no payload: a click opens what was shown last.
  void theTrayShowsMessagesAndAClickOpensTheLastOne() {
    test::FakeTray tray;
    platform::TrayDesktopNotifier notifier(tray);
    test::runTask(notifier.initialize(serverSetup));
    QCOMPARE(notifier.enabled(), std::nullopt);
    QSignalSpy taps(&notifier, &platform::DesktopNotifier::activated);
    test::runTask(notifier.show({1, "Bàn 5 gọi nhân viên", "Khách muốn thanh toán", "/tables", false}));
    test::runTask(notifier.show({2, "Corvel Nhân viên", "Có đơn hàng mới", "o-1", true}));
    QCOMPARE(tray.messages.size(), 2);
    QCOMPARE(tray.messages[1].title, "Corvel Nhân viên");
    QCOMPARE(tray.messages[1].body, "Có đơn hàng mới");
    tray.clickMessage();
    QCOMPARE(taps.size(), 1);
    QCOMPARE(taps.takeFirst().constFirst().toString(), "o-1");
  }
};
CORVEL_TEST(DesktopNotifiersTest);

#include "tst_desktop_notifiers.moc"
