#include "app/features/attendance/attendance_controller.h"
#include "app/features/attendance/attendance_init.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_in_gate.h"
#include "app/features/attendance/on_shift_banner.h"
#include "app/services/location_service.h"
#include "app/ui/progress_ring.h"
#include "platform/async/completer.h"
#include "platform/async/spawn.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::runTask;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace clock_in_gate_test {

// A position at once, or when the test lets the fix go.
class HeldLocation final : public LocationService {
 public:
  std::optional<platform::Completer<bool>> hold;
  // Raised before the wait, so a test can see that a lookup has begun while it is still held.
  int fixes = 0;

  // This step and the next three agree at once, so a lookup is not stopped before it reaches
  // currentPosition.
  QCoro::Task<bool> confirmDisclosure(LocationPurpose) override { co_return true; }
  QCoro::Task<bool> isServiceEnabled() override { co_return true; }
  QCoro::Task<LocationAccess> readLocationAccess() override { co_return LocationAccess::grantedWhileInUse; }
  QCoro::Task<LocationAccess> askLocationAccess() override { co_return LocationAccess::grantedWhileInUse; }
  QCoro::Task<QGeoPositionInfo> currentPosition(std::chrono::milliseconds) override {
    ++fixes;
    if (hold) (void)co_await hold->wait();
    co_return QGeoPositionInfo(QGeoCoordinate(10.5, 106.25), QDateTime::currentDateTimeUtc());
  }
  bool openAppSettingsPage() override { return false; }
  bool openLocationSettingsPage() override { return false; }
};

// The inner optional tells "no answer yet" apart from the answer false. The shared pointer keeps
// the storage alive if the test function leaves early while the task is still running.
QCoro::Task<> keepAnswer(QCoro::Task<bool> task, std::shared_ptr<std::optional<bool>> answer) {
  *answer = co_await std::move(task);
}

// What the status is when the gates are built.
enum class GateStatus { loading, failed, onShift, offShift };

}  // namespace clock_in_gate_test

using namespace clock_in_gate_test;

Q_DECLARE_METATYPE(clock_in_gate_test::GateStatus)

class ClockInGateTest : public QObject {
  Q_OBJECT

  std::shared_ptr<HeldLocation> location;
  std::unique_ptr<ScreenFixture> app;
  // Replies owed to status requests in the loading case; cleanup() sends them.
  QList<Responder> heldStatus;
  bool statusFails = false;
  // Owned by the fixture's window through its Qt parent; this is only a borrowed pointer and dies
  // with that window.
  QWidget* host = nullptr;

  ScreenOptions options() {
    ScreenOptions o;
    o.locale = QLocale(QLocale::English);
    o.overrides.push_back(
        locationServiceProvider.overrideWithValue(std::static_pointer_cast<LocationService>(location)));
    return o;
  }

  // Closes the staff member's open record in the stand-in's data.
  void endShiftOnServer() {
    for (nlohmann::json& record : app->standIn->state().data()["attendance_records"]) {
      if (record.value("clock_out_at", nlohmann::json()).is_null()) record["clock_out_at"] = "2024-05-01T10:00:00Z";
    }
  }

  // Loads the status anew in the given state (loading: its reply is held).
  void putStatus(GateStatus status) {
    // Server data and routes are changed before the provider is invalidated, because the reload
    // that follows must already meet them. onShift needs no change here: the seed's record is
    // still open.
    if (status == GateStatus::offShift) endShiftOnServer();
    if (status == GateStatus::failed) {
      // Fails, its own retries too, until the test lets it load: then on shift since 08:00.
      statusFails = true;
      app->standIn->route("GET", QStringLiteral("/attendance/me"), [this](const Request&) {
        // The flag is read at each request, not when the route is set up, so a test can turn
        // failure into success later just by clearing it.
        if (statusFails) return Reply::error(400, QStringLiteral("BAD_STATE"), QStringLiteral("Status unavailable"));
        return Reply::json({{"on_shift", true}, {"open", {{"id", "r1"}, {"clock_in_at", "2024-05-10T08:00:00"}}}});
      });
    }
    if (status == GateStatus::loading) {
      app->standIn->routeAsync("GET", QStringLiteral("/attendance/me"),
                               [this](const Request&, Responder responder) { heldStatus.append(responder); });
    }
    app->container->invalidate(attendanceStatusProvider);
    if (status == GateStatus::loading) {
      // Once the request has arrived and its reply is held, the provider is certain to stay in
      // loading while the test looks at it.
      QTRY_VERIFY(!heldStatus.isEmpty());
    } else if (status == GateStatus::failed) {
      // The status is loading while the provider retries (about 6 s); failed once its retries end.
      QTRY_VERIFY_WITH_TIMEOUT(app->container->read(attendanceStatusProvider).hasError() &&
                                   !app->container->read(attendanceStatusProvider).isLoading(),
                               15000);
    } else {
      QTRY_VERIFY(!app->container->read(attendanceStatusProvider).isLoading());
    }
  }

  // A page over the router's pages, holding what the test places.
  QWidget* page() {
    // Created on first use and then shared, so several gates stand on the same page. It is raised
    // above the router's pages so that they neither cover the widgets under test nor take their
    // clicks.
    if (!host) {
      host = new QWidget(app->window.get());
      host->setGeometry(app->window->rect());
      // A layout constructed with a widget installs itself there, which is why addGate() and
      // addButton() can use page()->layout() without a null check.
      new QVBoxLayout(host);
      host->show();
      host->raise();
    }
    return host;
  }

  ClockInGate* addGate(const QString& childKey) {
    auto* child = new QLabel(childKey);
    child->setObjectName(childKey);
    auto* gate = new ClockInGate(child, page());
    page()->layout()->addWidget(gate);
    // The host is already visible by now, and a child added to a visible parent is not shown at
    // once by itself.
    gate->show();
    return gate;
  }

  ClockInButton* addButton() {
    auto* button = new ClockInButton(page());
    page()->layout()->addWidget(button);
    static_cast<QWidget*>(button)->show();
    return button;
  }

  bool dialogShown(const QString& key) {
    return QTest::qWaitFor([&] { return app->find(key) && app->find(key)->isVisible(); }, 5000);
  }

  QString labelText(const QString& key) {
    auto* label = app->find<QLabel>(key);
    return label ? label->text() : QString();
  }

  int sent(const char* method, const char* path) {
    return app->standIn->requestsTo(method, QString::fromLatin1(path)).size();
  }

 private Q_SLOTS:
  void initTestCase() {
    corvel::test::trustTestCa();
    initAttendance();
  }
  void init() {
    location = std::make_shared<HeldLocation>();
    app = std::make_unique<ScreenFixture>(options());
    // The window of the previous test took its host with it. Without this reset page() would
    // return a dangling pointer.
    host = nullptr;
    heldStatus.clear();
    statusFails = false;
  }
  void cleanup() {
    // Requests still held are answered while the server exists; after app.reset() nobody would be
    // there to send the replies. In tests that hold nothing the loop does not run.
    for (const Responder& responder : heldStatus) responder.send(Reply::json(nlohmann::json::object()));
    app.reset();
  }

  // Only a loaded status that says off shift blocks: every gate shows the not-clocked-in view, and
  // a guarded action shows the dialog once and goes no further.
  void byStatus_data() {
    QTest::addColumn<GateStatus>("status");
    QTest::addColumn<bool>("blocks");
    QTest::newRow("loading") << GateStatus::loading << false;
    QTest::newRow("failed") << GateStatus::failed << false;
    QTest::newRow("on shift") << GateStatus::onShift << false;
    QTest::newRow("off shift") << GateStatus::offShift << true;
  }
  void byStatus() {
    QFETCH(GateStatus, status);
    QFETCH(bool, blocks);
    putStatus(status);
    // Two gates, to show that both follow the one shared status and that a blocked action still
    // opens a single dialog.
    ClockInGate* orders = addGate(QStringLiteral("work-orders"));
    ClockInGate* kitchen = addGate(QStringLiteral("work-kitchen"));
    for (ClockInGate* gate : {orders, kitchen}) {
      QCOMPARE(gate->isBlocking(), blocks);
      // isVisibleTo() asks whether the child would show if the gate did, so the result does not
      // depend on the state of the window around it.
      QCOMPARE(gate->child()->isVisibleTo(gate), !blocks);
      QCOMPARE(gate->notClockedInView() != nullptr, blocks);
    }
    if (blocks) {
      QCOMPARE(orders->notClockedInView()->findChild<QLabel*>("not-clocked-in-title")->text(),
               QStringLiteral("You are not clocked in"));
      QVERIFY(orders->notClockedInView()->button()->findChild<QWidget*>("clock-in-action"));
    }

    // The check writes nothing (a focus change may reload the status meanwhile: that is not the check).
    const auto attendanceRequests = [this] {
      qsizetype count = 0;
      for (const auto& request : app->standIn->requests()) {
        // The condition covers the whole && expression: a GET of /attendance/me adds 0, a POST to
        // /attendance/clock-in adds 1.
        count += request.method != "GET" && request.path.startsWith(QStringLiteral("/attendance")) ? 1 : 0;
      }
      return count;
    };
    const qsizetype writes = attendanceRequests();
    auto answer = std::make_shared<std::optional<bool>>();
    // Spawned rather than run to its end, since in the blocked case the check waits for its
    // dialog, which the test has yet to close.
    platform::spawn(keepAnswer(ensureClockedIn(orders, *app->container), answer), QStringLiteral("[test] "));
    if (blocks) {
      QVERIFY(dialogShown(QStringLiteral("error-dialog")));
      QCOMPARE(app->window->findChildren<QWidget*>("error-dialog").size(), 1);
      // The caller gets no answer while the dialog is open; false arrives only after it is closed.
      QVERIFY(!answer->has_value());
      QVERIFY(app->click(QStringLiteral("error-dialog-close")));
    }
    QTRY_VERIFY(answer->has_value());
    // The first star follows the shared pointer, the second reads the optional, which the wait
    // above has made sure is filled.
    QCOMPARE(**answer, !blocks);
    QCOMPARE(attendanceRequests(), writes);
  }

  // The check reads the status only where it was loaded before; it never loads it.
  void theCheckSendsNoRequest() {
    // A signed-in container without a screen, where nothing has loaded the status yet. The unknown
    // status lets the action through, so no dialog is due and a null widget will do.
    corvel::test::SignedInStandIn fx;
    QVERIFY(runTask(ensureClockedIn(nullptr, *fx.container)));
    QVERIFY(fx.service().requestsTo("GET", QStringLiteral("/attendance/me")).isEmpty());
  }

  // A clock-in from the blocked view: the ring while it runs, taps ignored, then the status
  // reload opens every gate without navigation.
  void clockingInOpensTheGates() {
    putStatus(GateStatus::offShift);
    ClockInGate* gate = addGate(QStringLiteral("work-orders"));
    // Held before the click, so the button stays in its running state long enough to be examined.
    location->hold = platform::Completer<bool>();
    QVERIFY(app->click(QStringLiteral("clock-in-action")));
    QTRY_COMPARE(location->fixes, 1);
    QTRY_VERIFY(!app->find(QStringLiteral("clock-in-action"))->isEnabled());
    QVERIFY(app->find(QStringLiteral("clock-in-action"))->findChild<ProgressRing*>());
    // A tap on the busy button. settle() gives a second lookup the chance to start, which would
    // raise `fixes` to 2.
    QTest::mouseClick(app->find(QStringLiteral("clock-in-action")), Qt::LeftButton);
    app->settle();
    QCOMPARE(location->fixes, 1);
    location->hold->setValue(true);
    QVERIFY(dialogShown(QStringLiteral("error-dialog")));
    QCOMPARE(labelText(QStringLiteral("error-dialog-text")), QStringLiteral("Clocked in"));
    QVERIFY(app->click(QStringLiteral("error-dialog-close")));
    // The gate may open a little after the dialog closes, because it waits for the reloaded
    // status; hence the repeated check.
    QTRY_VERIFY(!gate->isBlocking());
    QVERIFY(gate->child()->isVisibleTo(gate));
    QCOMPARE(sent("POST", "/attendance/clock-in"), 1);
  }

  // On shift without an open record: a plain Clock out that asks first.
  void onShiftWithoutRecordClocksOut() {
    // Set up before putStatus(), whose onShift case changes nothing itself and only reloads, so
    // the provider picks up this reply.
    app->standIn->route("GET", QStringLiteral("/attendance/me"), [](const Request&) {
      return Reply::json({{"on_shift", true}, {"open", nullptr}});
    });
    putStatus(GateStatus::onShift);
    addButton();
    QTRY_VERIFY(app->find(QStringLiteral("clock-out-button")));
    QVERIFY(!app->find(QStringLiteral("on-shift-banner")));
    QVERIFY(app->click(QStringLiteral("clock-out-button")));
    QVERIFY(dialogShown(QStringLiteral("clock-out-confirm-dialog")));
    QVERIFY(app->click(QStringLiteral("clock-out-confirm")));
    QVERIFY(dialogShown(QStringLiteral("error-dialog")));
    // The number of minutes depends on the record the server closes, so only the fixed start of
    // the text is compared.
    QVERIFY(labelText(QStringLiteral("error-dialog-text")).startsWith(QStringLiteral("Shift ended. Time worked: ")));
    QVERIFY(app->click(QStringLiteral("error-dialog-close")));
    QCOMPARE(sent("POST", "/attendance/clock-out"), 1);
  }

  // On shift with its clock-in time: the banner, whose button clocks out through the same
  // confirmation.
  void onShiftShowsTheBanner() {
    putStatus(GateStatus::onShift);
    // Taken from the loaded status instead of a literal, because the seed sets the clock-in
    // relative to the current time. The dereferences rely on the seed's open record having a
    // clock-in time.
    const QDateTime clockInAt = *app->container->read(attendanceStatusProvider).value().openRecord->clockInAt;
    addButton();
    QTRY_VERIFY(app->find<OnShiftBanner>(QStringLiteral("on-shift-banner")));
    auto* banner = app->find<OnShiftBanner>(QStringLiteral("on-shift-banner"));
    QCOMPARE(banner->sinceText(), QStringLiteral("On shift since ") + clockInAt.toString(QStringLiteral("HH:mm")));
    QVERIFY(app->click(QStringLiteral("on-shift-banner-clock-out")));
    QVERIFY(dialogShown(QStringLiteral("clock-out-confirm-dialog")));
    QVERIFY(app->click(QStringLiteral("clock-out-confirm-cancel")));
    // The request count is read only after the dialog has gone, when the cancel has been handled.
    QTRY_VERIFY(!app->find(QStringLiteral("clock-out-confirm-dialog")));
    QCOMPARE(sent("POST", "/attendance/clock-out"), 0);
  }

  // A status that could not be loaded shows its failure with Retry; Retry loads it again.
  void aFailedStatusOffersRetry() {
    putStatus(GateStatus::failed);
    ClockInGate* gate = addGate(QStringLiteral("work-orders"));
    QVERIFY(!gate->isBlocking());
    addButton();
    QTRY_VERIFY(app->find(QStringLiteral("clock-status-error")));
    QCOMPARE(labelText(QStringLiteral("error-retry-message")), QStringLiteral("Status unavailable"));
    // Cleared before the click, so the very next request gets the on-shift reply.
    statusFails = false;
    // The provider's own retries have already sent several requests, so the test notes the current
    // count and waits for it to grow instead of expecting a fixed number.
    const int loads = sent("GET", "/attendance/me");
    QVERIFY(app->click(QStringLiteral("error-retry-action")));
    QTRY_VERIFY(sent("GET", "/attendance/me") > loads);
    QTRY_VERIFY(app->find<OnShiftBanner>(QStringLiteral("on-shift-banner")));
    QTRY_VERIFY(!app->find(QStringLiteral("clock-status-error")));
  }
};

CORVEL_TEST(ClockInGateTest);

#include "tst_clock_in_gate.moc"
