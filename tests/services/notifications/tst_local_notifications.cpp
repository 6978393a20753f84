/*
 * Follows notifications and bells from a store event, or from an order left waiting, to the fake
 * notifier and audio player that record what reached them. A NotificationRig supplies those fakes,
 * the permissions, the push state and the live orders; a test sets these first, then runs a
 * service or onStoreEvent() and compares the records. Notices from store events may finish later,
 * so settleNotices() has to run before their records are read. The overdue bell runs on a virtual
 * scheduler that the test advances itself.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/overdue_order_bell.h"
#include "app/services/bell_player.h"
#include "app/services/local_notification_service.h"
#include "app/services/store_event_notices.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/services/notifications/notification_rig.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QFile>
#include <QTest>
#include <stdexcept>

using namespace corvel;
using test::NotificationRig;

// The macro specialises a Qt template, so it stands at global scope with the full name, ahead of
// the first test column of this type.
Q_DECLARE_METATYPE(corvel::WsEventType)

namespace {

// Null for any other language, which the rows with an empty language use to test the fallback
// texts. The objects are static, so the pointers stay valid for the whole run.
const AppLocalizations* textsFor(const QString& language) {
  static const AppLocalizationsVi vi;
  static const AppLocalizationsEn en;
  if (language == QLatin1String("vi")) return &vi;
  if (language == QLatin1String("en")) return &en;
  return nullptr;
}

WsEvent storeEvent(WsEventType type, nlohmann::json data) { return WsEvent{type, std::move(data)}; }

// Lets work that onStoreEvent() left in the event queue run, including what that work queues in
// turn. It does not wait, so anything that depended on a real timer would not be caught.
void settleNotices() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace

class LocalNotificationsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The ids are the same in every run: a notification of a call or an order replaces its own.
  void idsAreAStableHashOfTheKey_data() {
    // The numbers are fixed results, not computed by the test, so a change to the hash shows up
    // here. With other ids, an update could no longer replace a notification left by an earlier
    // run. An empty key has an id too.
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("id");
    QTest::newRow("staff call") << "STAFF_CALL:c-1" << 1255944163;
    QTest::newRow("order") << "o-1" << 1972396904;
    QTest::newRow("route") << "/tables" << 1308180755;
    QTest::newRow("empty") << "" << 18652613;
  }
  void idsAreAStableHashOfTheKey() {
    QFETCH(QString, key);
    QFETCH(int, id);
    QCOMPARE(notificationIdFor(key), id);
  }

  void setUpIsTriedOncePerRun_data() {
    QTest::addColumn<bool>("notifierRefuses");
    QTest::addColumn<bool>("otherFailure");
    QTest::newRow("set up") << false << false;
    QTest::newRow("the notifier refuses: swallowed") << true << false;
    QTest::newRow("another failure: reaches the caller") << false << true;
  }
  void setUpIsTriedOncePerRun() {
    QFETCH(bool, notifierRefuses);
    QFETCH(bool, otherFailure);
    NotificationRig rig;
    test::FakeDesktopNotifier& notifier = rig.platform.desktopNotifier();
    if (notifierRefuses) {
      notifier.initializeFailure = std::make_exception_ptr(platform::DesktopNotifierError("no server"));
      // This is a check as well: QtTest fails the test if the expected message does not come. It
      // has to be announced before the call that logs it.
      QTest::ignoreMessage(QtDebugMsg, "[notification] khởi tạo toast Windows lỗi: no server");
    }
    if (otherFailure) notifier.initializeFailure = std::make_exception_ptr(std::logic_error("broken"));
    // The failure is set before the service is made and used, so the very first set-up meets it.
    const auto service = rig.container.read(localNotificationServiceProvider);

    if (otherFailure) {
      QVERIFY_THROWS_EXCEPTION(std::logic_error, test::runTask(service->ensureInitialized()));
    } else {
      test::runTask(service->ensureInitialized());
    }
    // True in all three rows: a failed attempt counts as done too. That is why the calls below
    // neither throw nor reach the notifier's set-up again, even after the logic_error.
    QVERIFY(service->initialized());
    test::runTask(service->ensureInitialized());
    test::runTask(service->showOrderNotification("body", "o-1", "title"));  // would set up first
    QCOMPARE(notifier.initializeCalls, 1);
    QCOMPARE(notifier.setup.appName, "Corvel Staff");
    QCOMPARE(notifier.setup.appUserModelId, "Pemdax.CorvelStaff");
    QVERIFY(!notifier.setup.activatorGuid.isEmpty());
    QCOMPARE(notifier.setup.openLabel, "Mở");
  }

  void aNotificationThatFailsIsSwallowed() {
    NotificationRig rig;
    // Set-up succeeds here and only showing fails. The error ends in the debug log, under a
    // different text for each of the two methods, and the caller sees nothing of it.
    rig.platform.desktopNotifier().showFailure = std::make_exception_ptr(platform::DesktopNotifierError("refused"));
    const auto service = rig.container.read(localNotificationServiceProvider);
    QTest::ignoreMessage(QtDebugMsg, "[notification] failed: refused");
    test::runTask(service->showOrderNotification("body", "o-1", "title"));
    QTest::ignoreMessage(QtDebugMsg, "[notification] hr failed: refused");
    test::runTask(service->showNotification("body", "/tables", "title"));
  }

  // What the root's listener makes of each store event.
  void storeEventsBecomeNotices_data() {
    QTest::addColumn<WsEventType>("type");
    QTest::addColumn<nlohmann::json>("data");
    QTest::addColumn<QString>("language");
    QTest::addColumn<PermissionSet>("permissions");
    QTest::addColumn<bool>("pushActive");
    // The notifier's answer on whether notifications are switched on. It has three states: no
    // value means that it cannot tell, which is not taken as off, so the bell stays silent.
    QTest::addColumn<std::optional<bool>>("enabled");
    // Shown: title, body, payload, id key, urgent; empty title: nothing shown.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("idKey");
    QTest::addColumn<bool>("urgent");
    QTest::addColumn<int>("rings");
    // QtTest matches a value with the exact type of its column, so a bare std::nullopt would not
    // do.
    const std::optional<bool> none;
    const PermissionSet noPermission;
    const PermissionSet tables{"tables"};

    const nlohmann::json order = {{"type", "new_order"}, {"order_id", "o-1"}};
    // A new order needs no permission. Its payload and its id key are both the order id.
    QTest::newRow("new order") << WsEventType::newOrder << order << "en" << noPermission << false << none
                               << "Corvel Staff"
                               << "New order received"
                               << "o-1"
                               << "o-1" << true << 0;
    QTest::newRow("new order, vietnamese")
        << WsEventType::newOrder << order << "vi" << noPermission << false << none << "Corvel Nhân viên"
        << "Có đơn hàng mới"
        << "o-1"
        << "o-1" << true << 0;
    // Without a text object a new order falls back to English, while a staff call falls back to
    // Vietnamese, as a row further down shows.
    QTest::newRow("new order, no text object: english")
        << WsEventType::newOrder << order << "" << noPermission << false << none << "Corvel Staff"
        << "New order received"
        << "o-1"
        << "o-1" << true << 0;
    // With notifications off the notice is still handed to the notifier, and the bell rings so
    // that the order is at least heard.
    QTest::newRow("new order, notifications off: the bell rings")
        << WsEventType::newOrder << order << "en" << noPermission << false << std::optional<bool>(false)
        << "Corvel Staff"
        << "New order received"
        << "o-1"
        << "o-1" << true << 1;
    QTest::newRow("new order, notifications on") << WsEventType::newOrder << order << "en" << noPermission << false
                                                 << std::optional<bool>(true) << "Corvel Staff"
                                                 << "New order received"
                                                 << "o-1"
                                                 << "o-1" << true << 0;
    // Notifications are off here, which would ring the bell otherwise. An active push channel
    // silences both the notice and the bell, so that an order is not announced twice.
    QTest::newRow("new order while the push channel is active")
        << WsEventType::newOrder << order << "en" << noPermission << true << std::optional<bool>(false) << ""
        << ""
        << ""
        << "" << false << 0;
    QTest::newRow("new order without an order id") << WsEventType::newOrder << nlohmann::json{{"type", "new_order"}}
                                                   << "en" << noPermission << false << std::optional<bool>(false) << ""
                                                   << ""
                                                   << ""
                                                   << "" << false << 0;

    // The empty table name is deliberate: the title then has a dash in place of the name.
    const nlohmann::json paying = {{"call_id", "c-1"}, {"table_name", ""}, {"reason", "PAYMENT"}};
    // Two permissions are held, but neither is "tables" or "orders", so the call is dropped.
    QTest::newRow("staff call without tables or orders")
        << WsEventType::staffCall << paying << "en" << PermissionSet{"payments", "kitchen"} << false << none << ""
        << ""
        << ""
        << "" << false << 0;
    // The payload is the route to open and not the call id; the id key has the call id behind a
    // prefix, which keeps it apart from an order with the same id. A staff call is not urgent.
    QTest::newRow("staff call, no table name, payment")
        << WsEventType::staffCall << paying << "en" << tables << false << none << "Table — is calling staff"
        << "Guest wants to pay"
        << "/tables"
        << "STAFF_CALL:c-1" << false << 0;
    // "orders" is enough without "tables": either permission lets a call through.
    QTest::newRow("staff call by the orders permission, ordering")
        << WsEventType::staffCall << nlohmann::json{{"call_id", "c-2"}, {"table_name", "5"}, {"reason", "ORDER"}}
        << "en" << PermissionSet{"orders"} << false << none << "Table 5 is calling staff"
        << "Guest wants to order"
        << "/tables"
        << "STAFF_CALL:c-2" << false << 0;
    // Reasons other than "PAYMENT" and "ORDER" get the general text instead of being dropped.
    QTest::newRow("staff call, another reason, no text object: vietnamese")
        << WsEventType::staffCall << nlohmann::json{{"call_id", "c-3"}, {"table_name", "A2"}, {"reason", "WATER"}} << ""
        << tables << false << none << "Bàn A2 gọi nhân viên"
        << "Khách cần hỗ trợ"
        << "/tables"
        << "STAFF_CALL:c-3" << false << 0;
    QTest::newRow("staff call, vietnamese payment")
        << WsEventType::staffCall << nlohmann::json{{"call_id", "c-4"}, {"table_name", "7"}, {"reason", "PAYMENT"}}
        << "vi" << tables << false << none << "Bàn 7 gọi nhân viên"
        << "Khách muốn thanh toán"
        << "/tables"
        << "STAFF_CALL:c-4" << false << 0;
    // Without a call id there is no key to replace the notification by, so the event is dropped
    // although the permission is there.
    QTest::newRow("staff call without a call id")
        << WsEventType::staffCall << nlohmann::json{{"table_name", "5"}, {"reason", "ORDER"}} << "en" << tables << false
        << none << ""
        << ""
        << ""
        << "" << false << 0;
    // Everything a new order needs is present, so just the event type keeps this one silent.
    QTest::newRow("another event") << WsEventType::orderCancelled << order << "en" << tables << false
                                   << std::optional<bool>(false) << ""
                                   << ""
                                   << ""
                                   << "" << false << 0;
  }
  void storeEventsBecomeNotices() {
    QFETCH(WsEventType, type);
    QFETCH(nlohmann::json, data);
    QFETCH(QString, language);
    QFETCH(PermissionSet, permissions);
    QFETCH(bool, pushActive);
    QFETCH(std::optional<bool>, enabled);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, payload);
    QFETCH(QString, idKey);
    QFETCH(bool, urgent);
    QFETCH(int, rings);
    // Permissions, push state and the notifier's answer are all set before the event, since it is
    // judged by what holds when it arrives.
    NotificationRig rig;
    rig.setPermissions(permissions);
    rig.push->channelActive = pushActive;
    test::FakeDesktopNotifier& notifier = rig.platform.desktopNotifier();
    notifier.answer = enabled;

    onStoreEvent(rig.container, textsFor(language), storeEvent(type, data));
    settleNotices();

    if (title.isEmpty()) {
      QVERIFY(notifier.shown.isEmpty());
    } else {
      QCOMPARE(notifier.shown.size(), 1);
      const platform::DesktopNotification& shown = notifier.shown.constFirst();
      QCOMPARE(shown.title, title);
      QCOMPARE(shown.body, body);
      QCOMPARE(shown.payload, payload);
      QCOMPARE(shown.id, notificationIdFor(idKey));
      QCOMPARE(shown.urgent, urgent);
      QCOMPARE(notifier.initializeCalls, 1);  // set up by the first notice
    }
    // Builds a list of `rings` copies of the sound; 0 gives an empty list. This runs for the rows
    // that show nothing as well, so a stray ring fails them too.
    QCOMPARE(rig.platform.audio().played, QList<QUrl>(rings, QUrl(QString::fromLatin1(bellSoundUrl))));
  }

  void aRepeatedCallReusesItsNotification() {
    NotificationRig rig;
    rig.setPermissions({"tables"});
    const auto call = [&rig](const char* callId, const char* reason) {
      // The null text object selects the Vietnamese fallback, which the last check of the body
      // relies on.
      onStoreEvent(rig.container, nullptr,
                   storeEvent(WsEventType::staffCall, {{"call_id", callId}, {"table_name", "5"}, {"reason", reason}}));
    };
    call("c-1", "ORDER");
    call("c-1", "PAYMENT");
    call("c-2", "ORDER");
    settleNotices();
    const QList<platform::DesktopNotification>& shown = rig.platform.desktopNotifier().shown;
    // The fake records every request, so a replacement counts as well. On a desktop the second
    // would take the place of the first, as both come from "STAFF_CALL:c-1"; "c-2" gets a
    // notification of its own.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[1].id, shown[0].id);
    QVERIFY(shown[2].id != shown[0].id);
    QCOMPARE(shown[1].body, "Khách muốn thanh toán");
  }

  void theBellPlaysItsOwnSound() {
    NotificationRig rig;
    const auto bell = rig.container.read(bellPlayerProvider);
    // Reading the provider alone does not set up the audio; that waits for preloadBell().
    QVERIFY(!bell->audioContextApplied());
    test::runTask(bell->preloadBell());
    QVERIFY(bell->audioContextApplied());
    bell->ringBell(QString::fromUtf8(newOrderBellReason));
    const QUrl sound(QString::fromLatin1(bellSoundUrl));
    QCOMPARE(rig.platform.audio().preloaded, QList<QUrl>{sound});
    QCOMPARE(rig.platform.audio().played, QList<QUrl>{sound});

    // Our own PCM sound in the app's resources.
    QFile wav(QStringLiteral(":/assets/sounds/new_order.wav"));
    QVERIFY(wav.open(QIODevice::ReadOnly));
    // 44 bytes are the usual length of a plain WAV header. "RIFF" stands at 0, "WAVEfmt " with its
    // trailing space at 8, and the format number starts at 20 with its low byte, where 1 is PCM.
    const QByteArray header = wav.read(44);
    QCOMPARE(header.mid(0, 4), "RIFF");
    QCOMPARE(header.mid(8, 8), "WAVEfmt ");
    QCOMPARE(header.at(20), char(1));  // PCM
    // More than 8000 bytes must follow the header, so a file with hardly any sound in it fails.
    QVERIFY(wav.size() > 44 + 8000);
  }

  // One pending order, checked every 30 s: the first ring at the first check at which it is a
  // minute old, the next at the first check a minute after that ring, none once it is not pending.
  void theOverdueBellRingsAboutOnceAMinute_data() {
    QTest::addColumn<int>("createdAt");       // seconds from the start, negative: before it
    QTest::addColumn<QString>("status");      // of the order; empty: no order at all
    QTest::addColumn<int>("notPendingFrom");  // seconds from the start; -1: stays pending
    QTest::addColumn<QList<int>>("ringsAt");  // the checks that rang, in seconds from the start
    QTest::newRow("new at the start") << 0 << "PENDING" << -1 << QList<int>{60, 120, 180, 240};
    // 45 s old at the start, the order is 75 s old at the check at 30 and rings at once. The later
    // rings follow from that one, at 90, 150 and 210, not from the order's age.
    QTest::newRow("already waiting") << -45 << "PENDING" << -1 << QList<int>{30, 90, 150, 210};
    // Made at 10, it is 50 s old at the check at 60, too young by 10 s, and 80 s old at the one at
    // 90.
    QTest::newRow("made after the start") << 10 << "PENDING" << -1 << QList<int>{90, 150, 210};
    // The first check from 100 on is the one at 120, where the second ring would have been due;
    // the order has been taken on just before it.
    QTest::newRow("taken on after the first ring") << 0 << "PENDING" << 100 << QList<int>{60};
    QTest::newRow("taken on after the second ring") << 0 << "PENDING" << 150 << QList<int>{60, 120};
    QTest::newRow("not pending") << -300 << "READY" << -1 << QList<int>{};
    QTest::newRow("no orders") << 0 << "" << -1 << QList<int>{};
  }
  void theOverdueBellRingsAboutOnceAMinute() {
    QFETCH(int, createdAt);
    QFETCH(QString, status);
    QFETCH(int, notPendingFrom);
    QFETCH(QList<int>, ringsAt);
    NotificationRig rig;
    platform::VirtualScheduler scheduler;
    if (!status.isEmpty()) {
      Order order;
      order.id = QStringLiteral("o-1");
      order.status = status;
      order.createdAt = scheduler.now().addSecs(createdAt);
      // Has to come after the rig, whose constructor empties this shared list, and before the bell
      // starts to read it.
      test::rigLiveOrders() = {order};
    }
    // One virtual scheduler fills both parameters, and the order's creation time comes from it as
    // well, so there is a single time in the test.
    OverdueOrderBell bell(rig.container, scheduler, scheduler);
    bell.start();
    bell.start();  // once
    QVERIFY(bell.isRunning());

    QList<int> rang;
    for (int second = 30; second <= 240; second += 30) {
      // The change is made before time moves on, so the check at `second` already sees it.
      // constFirst() needs an order in the list: a row without one must keep notPendingFrom at -1,
      // which ends the condition early.
      if (notPendingFrom >= 0 && second >= notPendingFrom && test::rigLiveOrders().constFirst().isPending()) {
        test::rigLiveOrders().first().status = QStringLiteral("PREPARING");
        // The container keeps the list it has loaded. Without this the bell would go on seeing the
        // pending order.
        rig.container.invalidate(liveOrdersProvider);
      }
      // Comparing the count around each step ties a ring to its check. Several rings within one
      // step would be noted once.
      const qsizetype before = rig.platform.audio().played.size();
      scheduler.advance(std::chrono::seconds(30));
      if (rig.platform.audio().played.size() > before) rang << second;
    }
    QCOMPARE(rang, ringsAt);
  }

  void theOverdueBellStopsWithItsOwner() {
    NotificationRig rig;
    platform::VirtualScheduler scheduler;
    {
      OverdueOrderBell bell(rig.container, scheduler, scheduler);
      bell.start();
      // The running bell holds exactly one timer, and its destructor must take it back. One left
      // behind would fire into a destroyed object, since the scheduler outlives the bell here.
      QCOMPARE(scheduler.pendingTimers(), 1);
    }
    QCOMPARE(scheduler.pendingTimers(), 0);
  }
};
CORVEL_TEST(LocalNotificationsTest);

#include "tst_local_notifications.moc"
