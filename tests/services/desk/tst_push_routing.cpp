/*
 * Tests the way of a push message from raw frame to desktop notification, along with start-up,
 * reconnect and machine code rules. Parsing yields string data, the type and scope choose a route,
 * the workplace may be added to it, and handlePushMessage turns the result into a notification, a
 * refresh or a bell ring. Fakes stand in for the notifier and audio, and small subclasses record
 * rings and set the channel state, so the outcomes can be compared as text. Most tests are tables,
 * with rows supplied by the matching "_data" slot.
 */
#include "app/core/l10n/platform_locale_stores.h"
#include "app/services/bell_player.h"
#include "app/services/desk_connection.h"
#include "app/services/desk_socket.h"
#include "app/services/local_notification_service.h"
#include "app/services/push_service.h"
#include "platform/storage/in_memory_preferences.h"
#include "tests/support/fakes/fake_desktop_notifier.h"
#include "tests/support/fakes/fake_services.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <optional>

using namespace corvel;
using namespace std::chrono_literals;

// Test columns travel through QVariant, so these types must be declared as metatypes, at global
// scope and before the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(corvel::ViecSauKhiDong)
Q_DECLARE_METATYPE(corvel::PushData)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// The text form of what a notifier showed: "title|body|payload", then " urgent" for an order, and
// the id's key after " #".
QString shownEntry(const platform::DesktopNotification& shown, const QString& key) {
  QString entry = shown.title + QLatin1Char('|') + shown.body + QLatin1Char('|') + shown.payload;
  if (shown.urgent) entry += QStringLiteral(" urgent");
  // A matching id adds nothing to the text. A mismatch adds a suffix that no expected row
  // contains, so the comparison fails and shows the reason.
  if (shown.id != notificationIdFor(key)) entry += QStringLiteral(" (another id)");
  return entry;
}

// Values must be JSON strings: get<std::string> throws on a number or null. Rows that need such
// values belong in the parsing test, which starts from the raw frame.
PushData dataOf(const nlohmann::json& object) {
  PushData data;
  for (const auto& [key, value] : object.items()) {
    data.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
  }
  return data;
}

class RecordingBell final : public BellPlayer {
 public:
  using BellPlayer::BellPlayer;
  // Keeps the reason instead of ringing, so the test can count rings and check their text.
  void ringBell(const QString& reason) override { rings << reason; }
  QStringList rings;
};

// The push routing with the order channel as the test sets it.
class ChannelPush final : public PushService {
 public:
  using PushService::PushService;
  // Answers from a plain field, which lets a row choose an active or inactive channel without
  // opening a connection.
  bool isPushChannelActive() const override { return channelActive; }
  bool channelActive = false;
};

// The counter comes in as a pointer parameter, which is copied into the coroutine's frame. A
// coroutine lambda would instead reach its captures through the lambda object, which might be gone
// by the time it resumes. The answer false means no back-end.
QCoro::Task<bool> answerBackend(int* checks) {
  ++*checks;
  co_return false;
}

}  // namespace

class PushRoutingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void parsePushMessageReadsTextsAndPlainData_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<std::optional<QString>>("title");  // none: no message
    QTest::addColumn<QString>("body");
    QTest::addColumn<PushData>("data");
    // A title that isn't text becomes empty, not "5", and the message survives. In the data the
    // number 12 becomes "12", while the null entry is dropped rather than kept as empty text.
    QTest::newRow("a number title, no body, a null entry")
        << R"({"title":5,"data":{"type":"NEW_ORDER","order_id":12,"note":null}})"
        << std::optional<QString>(QStringLiteral("")) << "" << PushData{{"type", "NEW_ORDER"}, {"order_id", "12"}};
    // The id exceeds 32 bits and would lose digits in a short floating-point format such as
    // 1.23457e+12. It must come out as the same 13 digits, since it identifies an order.
    QTest::newRow("a long id keeps every digit")
        << R"({"title":"Đơn mới","body":"Bàn 3","data":{"order_id":1234567890123,"urgent":true,"x":1.5}})"
        << std::optional<QString>(QStringLiteral("Đơn mới")) << "Bàn 3"
        << PushData{{"order_id", "1234567890123"}, {"urgent", "true"}, {"x", "1.5"}};
    // Unusable data costs only the data: the message remains with an empty map. In the following
    // rows the frame itself is no JSON object, and there is no message at all.
    QTest::newRow("data that is no object")
        << R"({"title":"t","data":[1]})" << std::optional<QString>(QStringLiteral("t")) << "" << PushData{};
    QTest::newRow("not JSON") << "{title" << std::optional<QString>() << "" << PushData{};
    QTest::newRow("JSON that is no object") << "[1,2]" << std::optional<QString>() << "" << PushData{};
    QTest::newRow("a bare text") << R"("NEW_ORDER")" << std::optional<QString>() << "" << PushData{};
  }
  void parsePushMessageReadsTextsAndPlainData() {
    QFETCH(QString, frame);
    QFETCH(std::optional<QString>, title);
    QFETCH(QString, body);
    QFETCH(PushData, data);
    const std::optional<PushMessage> message = parsePushMessage(frame);
    if (!title) {
      QCOMPARE(message, std::nullopt);
      return;
    }
    // QVERIFY leaves the slot on failure, so the dereferences below are reached only with a
    // message present.
    QVERIFY(message);
    QCOMPARE(message->title, *title);
    QCOMPARE(message->body, body);
    QCOMPARE(message->data, data);
  }

  void routeForPushTypeWithWorkplace_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<nlohmann::json>("data");
    QTest::addColumn<std::optional<QString>>("route");
    const auto route = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };
    QTest::newRow("leave") << "LEAVE_DECISION" << nlohmann::json::object() << route("/me/leave");
    QTest::newRow("attendance") << "ATTENDANCE_DECISION" << nlohmann::json::object() << route("/me/attendance");
    QTest::newRow("shift end") << "ATTENDANCE_SHIFT_END_REMINDER" << nlohmann::json::object()
                               << route("/me/attendance");
    QTest::newRow("auto closed") << "ATTENDANCE_AUTO_CLOSED" << nlohmann::json::object() << route("/me/attendance");
    QTest::newRow("payslip") << "PAYSLIP_READY" << nlohmann::json::object() << route("/me/payslips");
    QTest::newRow("review") << "REVIEW_PUBLISHED" << nlohmann::json::object() << route("/me/reviews");
    QTest::newRow("ticket") << "TICKET_DECISION" << nlohmann::json::object() << route("/me/tickets");
    QTest::newRow("delivery ready") << "DELIVERY_READY" << nlohmann::json::object() << route("/me/deliveries");
    QTest::newRow("delivery assigned") << "DELIVERY_ASSIGNED" << nlohmann::json::object() << route("/me/deliveries");
    QTest::newRow("task") << "TASK_ASSIGNED" << nlohmann::json::object() << route("/me/tasks");
    QTest::newRow("low stock") << "INVENTORY_LOW" << nlohmann::json::object() << route("/inventory");
    QTest::newRow("shift start, no store") << "SHIFT_START_REMINDER" << nlohmann::json::object() << route("/home");
    // An empty store id counts as absent; otherwise the route would end in a bare "?cho_lam=".
    QTest::newRow("shift start, empty store")
        << "SHIFT_START_REMINDER" << nlohmann::json{{"store_id", ""}} << route("/home");
    // The value is percent-encoded as UTF-8: "á" becomes %C3%A1, the space %20, "&" %26 and "="
    // %3D. Left raw, "&a=b" would read as a second parameter.
    QTest::newRow("shift start, a store") << "SHIFT_START_REMINDER" << nlohmann::json{{"store_id", "quán 1&a=b"}}
                                          << route("/home?cho_lam=qu%C3%A1n%201%26a%3Db");
    QTest::newRow("a store on another type: no parameter")
        << "TASK_ASSIGNED" << nlohmann::json{{"store_id", "s-2"}} << route("/me/tasks");
    // A missing scope is treated like "worker"; a different scope gives no route.
    QTest::newRow("support, no scope") << "SUPPORT_REPLY" << nlohmann::json::object() << route("/me/support");
    QTest::newRow("support, worker") << "SUPPORT_REPLY" << nlohmann::json{{"support_scope", "worker"}}
                                     << route("/me/support");
    QTest::newRow("support, another scope")
        << "SUPPORT_REPLY" << nlohmann::json{{"support_scope", "store"}} << std::optional<QString>();
    QTest::newRow("lower case") << "leave_decision" << nlohmann::json::object() << std::optional<QString>();
    // No route from this function, although handlePushMessage shows a staff call with "/tables":
    // that type is handled apart from the route table.
    QTest::newRow("staff call") << "STAFF_CALL" << nlohmann::json::object() << std::optional<QString>();
    QTest::newRow("empty") << "" << nlohmann::json::object() << std::optional<QString>();
  }
  void routeForPushTypeWithWorkplace() {
    QFETCH(QString, type);
    QFETCH(nlohmann::json, data);
    QFETCH(std::optional<QString>, route);
    const PushData push = dataOf(data);
    // The scope is passed as an optional so that an absent key stays distinct from an empty value.
    // Indexing without the contains check would turn both into an empty string.
    const std::optional<QString> found =
        routeForPushType(type, push.contains(QStringLiteral("support_scope"))
                                   ? std::optional<QString>(push[QStringLiteral("support_scope")])
                                   : std::nullopt);
    // The workplace is added only to a route that was found; dereferencing an empty result would
    // be undefined behaviour.
    QCOMPARE(found ? std::optional<QString>(withWorkplaceParam(type, *found, push)) : std::nullopt, route);
  }

  // Each message becomes at most one notification; order messages only while the push or desk
  // channel is active, with the bell where notifications are known to be off.
  void handlePushMessage_data() {
    QTest::addColumn<nlohmann::json>("data");
    // None and empty text differ in these two columns: none asks for the default, empty text is
    // shown as it is.
    QTest::addColumn<std::optional<QString>>("body");
    QTest::addColumn<std::optional<QString>>("title");
    QTest::addColumn<bool>("channelActive");
    QTest::addColumn<std::optional<bool>>("enabled");
    QTest::addColumn<QString>("shown");  // "title|body|payload[ urgent]", empty for none
    QTest::addColumn<QString>("idKey");
    QTest::addColumn<QStringList>("effects");  // "attendance", "notices", "bell đơn mới"
    const std::optional<QString> none;
    const auto text = [](const char* value) { return std::optional<QString>(QString::fromUtf8(value)); };
    const std::optional<bool> unknown;
    // The absent title becomes the default one, while the absent body stays empty because only
    // orders have a default body. The route serves as both payload and id key.
    QTest::newRow("a route, push defaults")
        << nlohmann::json{{"type", "LEAVE_DECISION"}} << none << none << false << unknown << "Corvel Staff||/me/leave"
        << "/me/leave" << QStringList{};
    QTest::newRow("a desk message keeps its empty title")
        << nlohmann::json{{"type", "PAYSLIP_READY"}} << text("") << text("") << false << unknown << "||/me/payslips"
        << "/me/payslips" << QStringList{};
    // The effect is logged only if no notification has been shown yet, so dropping the status too
    // late fails this row too.
    QTest::newRow("auto closed drops the attendance status")
        << nlohmann::json{{"type", "ATTENDANCE_AUTO_CLOSED"}} << text("Ca đã đóng") << text("Chấm công") << false
        << unknown << "Chấm công|Ca đã đóng|/me/attendance"
        << "/me/attendance" << QStringList{"attendance"};
    QTest::newRow("shift start with a store") << nlohmann::json{{"type", "SHIFT_START_REMINDER"}, {"store_id", "s-2"}}
                                              << text("b") << text("t") << false << unknown << "t|b|/home?cho_lam=s-2"
                                              << "/home?cho_lam=s-2" << QStringList{};
    // The id key joins type and reference, "STAFF_CALL:c-7", so calls with different references
    // get different keys even though they share the payload "/tables".
    QTest::newRow("staff call") << nlohmann::json{{"type", "STAFF_CALL"}, {"ref_id", "c-7"}} << text("Bàn 2") << none
                                << false << unknown << "Corvel Staff|Bàn 2|/tables"
                                << "STAFF_CALL:c-7" << QStringList{};
    // Without a route the notification still appears, but with an empty payload. Its key again
    // uses the type and reference.
    QTest::newRow("support reply outside the worker's scope")
        << nlohmann::json{{"type", "SUPPORT_REPLY"}, {"support_scope", "store"}, {"ref_id", "t-1"}} << text("b")
        << text("t") << false << unknown << "t|b|"
        << "SUPPORT_REPLY:t-1" << QStringList{};
    // With no reference the key keeps its colon and ends there.
    QTest::newRow("system notice: a refresh and a plain notification")
        << nlohmann::json{{"type", "SYSTEM_NOTICE"}} << text("b") << text("t") << false << unknown << "t|b|"
        << "SYSTEM_NOTICE:" << QStringList{"notices"};
    // Notifications are off here too, yet no ring is expected: an inactive channel ends the
    // handling of an order before the bell is considered.
    QTest::newRow("new order, channel inactive: nothing") << nlohmann::json{{"type", "NEW_ORDER"}, {"order_id", "o-1"}}
                                                          << none << none << false << std::optional<bool>(false) << ""
                                                          << "" << QStringList{};
    // The order id goes before the reference id: "o-1" is both payload and key, and "r-1" is
    // unused. An unknown notification state doesn't ring the bell; only a definite false does.
    QTest::newRow("new order, channel active")
        << nlohmann::json{{"type", "NEW_ORDER"}, {"order_id", "o-1"}, {"ref_id", "r-1"}} << none << none << true
        << unknown << "Corvel Staff|New order received|o-1 urgent"
        << "o-1" << QStringList{};
    QTest::newRow("no type is an order; the reference id stands in")
        << nlohmann::json{{"ref_id", "r-1"}} << text("b") << text("t") << true << std::optional<bool>(true)
        << "t|b|r-1 urgent"
        << "r-1" << QStringList{};
    // The notification is still sent to the notifier when the bell rings. With neither id present,
    // payload and key are both empty.
    QTest::newRow("overdue without ids; notifications off ring the bell")
        << nlohmann::json{{"type", "OVERDUE_ORDER"}} << text("Quá hạn") << text("t") << true
        << std::optional<bool>(false) << "t|Quá hạn| urgent"
        << "" << QStringList{"bell đơn mới"};
  }
  void handlePushMessage() {
    QFETCH(nlohmann::json, data);
    QFETCH(std::optional<QString>, body);
    QFETCH(std::optional<QString>, title);
    QFETCH(bool, channelActive);
    QFETCH(std::optional<bool>, enabled);
    QFETCH(QString, shown);
    QFETCH(QString, idKey);
    QFETCH(QStringList, effects);

    test::FakeDesktopNotifier notifier;
    // The row's three-way answer: on, off or unknown.
    notifier.answer = enabled;
    test::FakeAudioPlayer audio;
    const auto notifications = std::make_shared<LocalNotificationService>(notifier, QStringLiteral("Mở"));
    const auto bell = std::make_shared<RecordingBell>(audio);
    // Declared before the service because its callbacks hold references to this list and to the
    // notifier; locals are destroyed in reverse order.
    QStringList seen;
    // The functions hand out the same shared objects on each call, so the rings read below are
    // those the service caused.
    ChannelPush push(PushServiceParts{
        .notifications = [notifications] { return notifications; },
        .bell = [bell] { return bell; },
        .refreshSystemStatus = [&seen] { seen << QStringLiteral("notices"); },
        .invalidateAttendanceStatus =
            [&seen, &notifier] {
              // Before the notification is shown.
              if (notifier.shown.isEmpty()) seen << QStringLiteral("attendance");
            },
    });
    push.channelActive = channelActive;

    // Body comes before title. Both are optional strings, so swapping them would compile and only
    // show up in the compared text.
    test::runTask(push.handlePushMessage(dataOf(data), body, title));
    // Gives queued events a turn before the results are read.
    QCoreApplication::processEvents();
    // Rings are appended after the run, so this list can't show whether a ring came before or
    // after a refresh.
    for (const QString& reason : bell->rings) seen << QStringLiteral("bell ") + reason;
    QCOMPARE(seen, effects);
    // Also guards first() below: a failed comparison leaves the slot, so an empty list isn't read
    // when a notification was expected.
    QCOMPARE(notifier.shown.size(), shown.isEmpty() ? 0 : 1);
    if (!shown.isEmpty()) QCOMPARE(shownEntry(notifier.shown.first(), idKey), shown);
  }

  // Once per run, and without a back-end it stops at the check: nothing else is reached.
  void initStopsAfterTheBackendCheck() {
    int checks = 0;
    int reached = 0;
    PushService push(PushServiceParts{
        .backendAvailable = [&checks] { return answerBackend(&checks); },
        .deskConnection = [&reached]() -> std::shared_ptr<DeskConnection> {
          ++reached;
          return nullptr;
        },
    });
    test::runTask(push.init());
    // The second call must not ask again, even though the first answer was no.
    test::runTask(push.init());
    // Started means that init has run, not that a back-end was found. This is why a negative
    // answer isn't retried by calling init again.
    QVERIFY(push.started());
    QCOMPARE(checks, 1);
    QCOMPARE(reached, 0);
  }

  void backoffs_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("pushSeconds");
    QTest::addColumn<int>("deskSeconds");
    // Both delays double with n up to a cap. Push starts at 5 seconds: n = 5 gives 5 * 32 = 160,
    // and n = 6 would give 320 but is held at 300. Desk starts at 1 second: 32, then 64 held at
    // 60. The last row checks that the cap still holds further on.
    QTest::newRow("0") << 0 << 5 << 1;
    QTest::newRow("1") << 1 << 10 << 2;
    QTest::newRow("5") << 5 << 160 << 32;
    QTest::newRow("6") << 6 << 300 << 60;
    QTest::newRow("9") << 9 << 300 << 60;
  }
  void backoffs() {
    QFETCH(int, n);
    QFETCH(int, pushSeconds);
    QFETCH(int, deskSeconds);
    QCOMPARE(pushBackoff(n), std::chrono::seconds(pushSeconds));
    QCOMPARE(deskBackoff(n), std::chrono::seconds(deskSeconds));
  }

  // The close code decides before the failure's text.
  void closeActionFor_data() {
    QTest::addColumn<QString>("failure");  // empty: a close without failure
    QTest::addColumn<std::optional<int>>("closeCode");
    QTest::addColumn<ViecSauKhiDong>("action");
    // A refused handshake brings no close code, so the HTTP status has to be found in this text.
    // The rows put 401, 403 or 500 in place of %1.
    const QString refused =
        QStringLiteral("QWebSocketPrivate::processHandshake: Unhandled http status code: %1 (Refused).");
    QTest::newRow("4003") << "" << std::optional<int>(4003) << ViecSauKhiDong::dungHan;
    QTest::newRow("4001") << "" << std::optional<int>(4001) << ViecSauKhiDong::lamMoiToken;
    // The two sources disagree here: the text alone would give lamMoiToken, as in the next row,
    // but the code 4003 wins.
    QTest::newRow("4003 before a 401 text") << refused.arg(401) << std::optional<int>(4003) << ViecSauKhiDong::dungHan;
    QTest::newRow("401 refused") << refused.arg(401) << std::optional<int>() << ViecSauKhiDong::lamMoiToken;
    QTest::newRow("403 refused") << refused.arg(403) << std::optional<int>() << ViecSauKhiDong::dungHan;
    // Only 401 and 403 get special treatment in these rows; status 500 leads to noiLai, like a
    // normal close or a network error.
    QTest::newRow("500 refused") << refused.arg(500) << std::optional<int>() << ViecSauKhiDong::noiLai;
    QTest::newRow("normal close") << "" << std::optional<int>(1000) << ViecSauKhiDong::noiLai;
    QTest::newRow("no close code") << "" << std::optional<int>() << ViecSauKhiDong::noiLai;
    QTest::newRow("network error") << "Connection refused" << std::optional<int>() << ViecSauKhiDong::noiLai;
  }
  void closeActionFor() {
    QFETCH(QString, failure);
    QFETCH(std::optional<int>, closeCode);
    QFETCH(ViecSauKhiDong, action);
    const WebSocketFailure error(QAbstractSocket::ConnectionRefusedError, failure, true);
    // The error object is built for all rows but passed only when the row has a text. A null
    // pointer stands for a close without failure.
    QCOMPARE(corvel::closeActionFor(failure.isEmpty() ? nullptr : &error, closeCode), action);
  }

  // A stored code counts only as a lower-case UUID version 4; anything else is replaced and saved.
  void machineCodeIsKeptOnlyWhenValid_data() {
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("kept");
    // The version is the first digit of the third group, here the 4 in "4b6f". The "version 1" row
    // changes only that digit.
    const QString valid = QStringLiteral("3f2b8c1e-9d4a-4b6f-8e2d-1a5c7b9e0f34");
    QTest::newRow("absent") << std::optional<QString>() << false;
    QTest::newRow("valid") << std::optional<QString>(valid) << true;
    QTest::newRow("upper case") << std::optional<QString>(valid.toUpper()) << false;
    QTest::newRow("version 1") << std::optional<QString>(QStringLiteral("3f2b8c1e-9d4a-1b6f-8e2d-1a5c7b9e0f34"))
                               << false;
    // A pattern ending in "$" can match before a final newline, so this row requires the check to
    // cover the whole string.
    QTest::newRow("with more around it") << std::optional<QString>(valid + QStringLiteral("\n")) << false;
  }
  void machineCodeIsKeptOnlyWhenValid() {
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, kept);
    platform::InMemoryPreferences store;
    PlatformLocalePreferences preferences(store);
    // Written straight to the store under the real key, bypassing the check on reading. The absent
    // row leaves the key unset instead of storing an empty value.
    if (stored) store.set(QString::fromLatin1(machineCodeKey), *stored);
    const QString code = machineCode(preferences);
    QVERIFY(isMachineCode(code));
    // An empty optional equals no string, so the absent row gives false here without a case of its
    // own.
    QCOMPARE(code == stored, kept);
    // Holds for kept and replaced codes alike: what was returned is what the store now contains,
    // or the next run would get another code.
    QCOMPARE(store.get(QString::fromLatin1(machineCodeKey)), std::optional<QString>(code));
    QCOMPARE(machineCode(preferences), code);  // made once, then reused
    // The token is the code behind a "desk:" prefix. JSON objects compare by content, so the order
    // of the keys doesn't matter, and the extra parentheses shield the commas from the macro.
    QCOMPARE(deskRegistrationBody(code),
             (nlohmann::json{{"token", "desk:" + code.toStdString()}, {"platform", "windows"}, {"app", "staff"}}));
  }
};

CORVEL_TEST(PushRoutingTest);

#include "tst_push_routing.moc"
