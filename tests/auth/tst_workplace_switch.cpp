/*
 * Switches a signed-in session between two employments of one person and checks what the session,
 * the stored tokens, the store socket and the service's request log hold afterwards. Before each
 * test, init starts a local service and a fixture, stores a token pair, lets startupGate restore
 * staff-demo from it, and then clears the log and the requests, so the counts begin with the
 * test's own calls. The controller does the work, while the providers are read through the
 * fixture's container. Other tests cover refused, overlapping and failed switches, replies that
 * come too late, and the parsing of the workplace list.
 */
#include "app/auth/auth_api.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_gate.h"
#include "app/auth/session_resets.h"
#include "app/auth/session_state.h"
#include "app/auth/workplace.h"
#include "app/core/json/json_reader.h"
#include "app/core/l10n/app_localizations.h"
#include "platform/reactive/consumer.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLocale>
#include <QPointer>
#include <QStackedLayout>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::runTask;
using corvel::test::SessionFixture;
using corvel::test::StandIn;

namespace {

// A stand-in of one reset entry that counts the runs of the resets.
int resetRuns = 0;
// Its value is not read here. It is the key under which init binds the counting reset and cleanup
// removes it again.
inline const platform::Provider<int> countedResetProvider{[](platform::Ref) { return 0; },
                                                          {.name = QStringLiteral("payslipsProvider")}};

}  // namespace

// Switching the session to the person's other employment, against the stand-in: the demo person
// works at "store-demo" (staff-demo) and at "store-demo-2" (staff-demo-2).
class WorkplaceSwitchTest : public QObject {
  Q_OBJECT

  std::unique_ptr<StandIn> standIn;
  // Built after standIn, whose address it uses, and reset before it in cleanup.
  std::unique_ptr<SessionFixture> fx;
  std::shared_ptr<SessionController> controller;
  // The access token from before the switch, kept to tell whether the stored one was replaced.
  QString access;

  template <typename P>
  auto read(const P& provider) {
    // The auto return type yields a copy, so a result is a snapshot and does not follow later
    // changes of the provider.
    return fx->container->read(provider);
  }
  // Empty when no staff is loaded, so a comparison with an expected id fails instead of reading an
  // empty optional.
  QString staffId() { return read(currentStaffProvider).staff ? read(currentStaffProvider).staff->id : QString(); }
  qsizetype switchRequests() const { return standIn->service().requestsTo("POST", "/auth/switch-workplace").size(); }

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void init() {
    standIn = std::make_unique<StandIn>();
    fx = std::make_unique<SessionFixture>();
    fx->useService(standIn->apiBaseUrl());
    fx->makeContainer();
    controller = read(sessionControllerProvider);
    access = standIn->issueToken();
    // The refresh token belongs to the demo staff, the employment each test starts from.
    const QString refresh = standIn->service().state().issueRefreshToken(QString::fromLatin1(StandIn::demoStaffId));
    // The tokens must be stored before startupGate runs, since the session is restored from them.
    runTask(fx->tokens->saveTokens(access, refresh));
    runTask(controller->startupGate());
    QCOMPARE(staffId(), QStringLiteral("staff-demo"));
    // The counting reset is bound after the startup, so a reset run by the restore is not counted
    // as part of a switch.
    resetRuns = 0;
    bindSessionReset(countedResetProvider, [](platform::ProviderContainer&) { ++resetRuns; });
    fx->log->clear();
    standIn->service().clearRequests();
  }
  void cleanup() {
    // The binding is made without naming a container, so dropping the fixture alone is not what
    // removes it. The rest is released in the reverse order of init: controller, fixture, service.
    unbindSessionReset(countedResetProvider);
    controller.reset();
    fx.reset();
    standIn.reset();
  }

  void aSwitchReloadsTheSessionForTheOtherStore() {
    runTask(controller->switchWorkplace(QStringLiteral("staff-demo-2")));
    QCOMPARE(staffId(), QStringLiteral("staff-demo-2"));
    QCOMPARE(*read(currentStaffProvider).staff->storeId, QStringLiteral("store-demo-2"));
    // These are the permissions of staff-demo-2, which shows that they were reloaded along with
    // the profile.
    QCOMPARE(read(permissionsProvider), (PermissionSet{"orders", "tables"}));
    QCOMPARE(read(authStatusProvider), AuthStatus::authenticated);
    QVERIFY(!read(switchingWorkplaceProvider));
    QVERIFY(!controller->workplaceChangeRunning());
    QCOMPARE(resetRuns, 2);  // after the tokens are stored, and inside the permissions' reload
    // The socket stops on the way in and starts for the new store; the desk is not registered again.
    QCOMPARE(fx->log->filter(QStringLiteral("StoreSocket")),
             (QStringList{"stopStoreSocket", "startStoreSocket store-demo-2"}));
    QVERIFY(!fx->log->contains(QStringLiteral("registerDevice")));
    const QList<Request> me = standIn->service().requestsTo("GET", "/auth/me");
    // One profile read is enough, and it must carry the new token. This holds only if the tokens
    // are stored before the profile is requested; with the old token the service would be asked
    // about the old employment.
    QCOMPARE(me.size(), 1);
    const std::optional<QString> stored = runTask(fx->tokens->readAccessToken());
    QVERIFY(stored && *stored != access);
    QCOMPARE(me.first().bearerToken(), *stored);
    const QList<Request> switches = standIn->service().requestsTo("POST", "/auth/switch-workplace");
    QCOMPARE(switches.size(), 1);
    QCOMPARE(QString::fromStdString(switches.first().json().value("staff_id", "")), QStringLiteral("staff-demo-2"));
  }

  void aRefusedSwitchChangesNothing() {
    standIn->service().queueReplies("POST", "/auth/switch-workplace",
                                    {Reply::error(403, QStringLiteral("WORKPLACE_NOT_SWITCHABLE"),
                                                  QStringLiteral("This workplace cannot be opened"))});
    // The error reaches the caller as it is. The checks below show that nothing was reset, stopped
    // or stored before the service had agreed to the switch.
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError,
                             runTask(controller->switchWorkplace(QStringLiteral("staff-demo-2"))));
    QCOMPARE(staffId(), QStringLiteral("staff-demo"));
    QCOMPARE(resetRuns, 0);
    QVERIFY(fx->log->filter(QStringLiteral("StoreSocket")).isEmpty());
    QCOMPARE(runTask(fx->tokens->readAccessToken()), std::optional<QString>(access));
    QVERIFY(!controller->workplaceChangeRunning());
  }

  // A permission load asked for by the old employment that answers after the switch is dropped.
  void aLateReplyOfTheOldStoreChangesNothing() {
    // Holds the reply to the old employment's request, so the test decides when it arrives.
    std::optional<Responder> held;
    standIn->service().routeAsync("GET", QStringLiteral("/auth/permissions"),
                                  [&held](const Request&, Responder responder) { held = responder; });
    auto late = controller->reloadPermissions();
    // Runs the event loop until the request has arrived at the service. Without this wait the
    // switch could start first, and the request would no longer belong to the old employment.
    QTRY_VERIFY(held.has_value());
    runTask(controller->switchWorkplace(QStringLiteral("staff-demo-2")));
    // The late set differs from the expected one: if it were applied, payments and menu would show
    // up and tables would be gone.
    held->send(Reply::json({{"permissions", {"orders", "payments", "menu"}}}));
    // The late task must still end without an error, although its result is dropped.
    runTask(std::move(late));
    QCOMPARE(staffId(), QStringLiteral("staff-demo-2"));
    QCOMPARE(read(permissionsProvider), (PermissionSet{"orders", "tables"}));
  }

  void aSecondChangeWhileOneRunsSendsNothing() {
    // The task starts at once and runs up to its first wait, so the change counts as running
    // before the event loop has turned.
    auto first = controller->switchWorkplace(QStringLiteral("staff-demo-2"));
    QVERIFY(controller->workplaceChangeRunning());
    QVERIFY_THROWS_EXCEPTION(WorkplaceChangeRunning,
                             runTask(controller->switchWorkplace(QStringLiteral("staff-demo"))));
    // Adopting tokens from elsewhere counts as a workplace change too and is refused by the same
    // check. Had it gone through, the made-up tokens would have replaced the stored ones.
    QVERIFY_THROWS_EXCEPTION(WorkplaceChangeRunning,
                             runTask(controller->adoptWorkplaceTokens(QStringLiteral("a"), QStringLiteral("r"))));
    runTask(std::move(first));
    // The count is taken after the first switch has ended, so a request sent by a refused call
    // would have been seen.
    QCOMPARE(switchRequests(), 1);
    QCOMPARE(staffId(), QStringLiteral("staff-demo-2"));
    // Two runs belong to one completed switch, so the refused calls added none.
    QCOMPARE(resetRuns, 2);
    // Once it has ended, the next one runs.
    runTask(controller->switchWorkplace(QStringLiteral("staff-demo")));
    QCOMPARE(staffId(), QStringLiteral("staff-demo"));
  }

  // The new employment's profile fails to load: the restore-failed screen, never the old staff with
  // the new tokens; its Retry restores with the stored new tokens.
  void aFailedProfileEndsInRestoreFailedAndRetryCompletesTheSwitch() {
    QWidget root;
    // The gate below is given only its routed widget and its parent, so the container and the
    // locale are placed on root before the gate is created.
    platform::setProviderScope(&root, *fx->container);
    setLocalizationScope(&root, QLocale(QLocale::English));
    auto* routed = new QWidget;
    // root owns the gate and destroys it at the end of the test. The QPointer would turn null if
    // the gate went away earlier.
    QPointer<SessionGate> gate = new SessionGate(routed, &root);
    auto shown = [&gate] { return static_cast<QStackedLayout*>(gate->layout())->currentWidget(); };
    QCOMPARE(shown(), routed);
    // The read and its two automatic retries.
    const Reply down = Reply::error(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("down"));
    // All three replies have to fail; with fewer, a retry would get the profile and the switch
    // would succeed. After them the queue is empty, so the click on Retry below gets the service's
    // ordinary answer.
    standIn->service().queueReplies("GET", "/auth/me", {down, down, down});
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError,
                             runTask(controller->switchWorkplace(QStringLiteral("staff-demo-2"))));
    QCOMPARE(read(authStatusProvider), AuthStatus::khongKhoiPhucDuoc);
    // The old staff has to be cleared as well, because the stored tokens already belong to the new
    // employment.
    QVERIFY(!read(currentStaffProvider).staff);
    QVERIFY(!read(switchingWorkplaceProvider));
    const std::optional<RestoreFailure> failure = read(sessionRestoreErrorProvider);
    QVERIFY(failure && restoreRetryOffered(*failure));
    // The socket of the new store waits for the profile, so it must not have started yet.
    QVERIFY(!fx->log->contains(QStringLiteral("startStoreSocket store-demo-2")));
    // The gate may change its screen in a later turn of the event loop, so the check is repeated
    // until it holds.
    QTRY_COMPARE(shown()->objectName(), QStringLiteral("restore-failed-screen"));
    auto* retry = gate->findChild<QWidget*>(QStringLiteral("error-retry-action"));
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(read(authStatusProvider), AuthStatus::authenticated);
    QCOMPARE(staffId(), QStringLiteral("staff-demo-2"));
    QVERIFY(fx->log->contains(QStringLiteral("startStoreSocket store-demo-2")));
    const std::optional<QString> stored = runTask(fx->tokens->readAccessToken());
    // The last profile request comes from Retry and must carry the token stored by the switch; no
    // second switch is needed.
    QCOMPARE(standIn->service().requestsTo("GET", "/auth/me").last().bearerToken(), *stored);
    QTRY_COMPARE(shown(), routed);
  }

  void theWorkplacesOfThePerson() {
    const QList<Workplace> workplaces = runTask(read(authApiProvider)->fetchWorkplaces());
    // The stand-in's own employments of the person, in its order.
    QStringList expected;
    // An entry without a person_id reads as an empty text and is skipped. Both lists keep their
    // order, so the comparison below also fails when the workplaces come back sorted differently.
    for (const nlohmann::json& entry : standIn->service().state().data().at("staff")) {
      if (entry.value("person_id", "") == "person-demo") expected.append(QString::fromStdString(entry.value("id", "")));
    }
    QStringList staffIds;
    for (const Workplace& workplace : workplaces) staffIds.append(workplace.staffId);
    QCOMPARE(staffIds, expected);
    QCOMPARE(workplaces[0].staffId, QStringLiteral("staff-demo"));
    QCOMPARE(workplaces[1].storeId, QStringLiteral("store-demo-2"));
    QCOMPARE(workplaces[1].storeName, QStringLiteral("Corvel Demo Bistro"));
    QVERIFY(workplaces[1].switchable);
  }

  // The rows draw the line between what is tolerated and what fails. A list that is null, absent
  // or not a list gives no workplaces, and an element that is not an object is skipped. A field of
  // the wrong type inside an object fails the whole reply.
  void workplacesReply_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("staffIds");  // {"error"}: the reply fails
    QTest::newRow("null list") << QByteArray(R"({"workplaces": null})") << QStringList{};
    QTest::newRow("no list") << QByteArray(R"({})") << QStringList{};
    QTest::newRow("a text") << QByteArray(R"({"workplaces": "x"})") << QStringList{};
    // The number 1 is dropped and s2 stays; null in switchable or hire_date is accepted like a
    // missing value.
    QTest::newRow("a number and an object")
        << QByteArray(R"({"workplaces": [1, {"staff_id": "s2", "switchable": null, "hire_date": null}]})")
        << QStringList{"s2"};
    QTest::newRow("a wrong type") << QByteArray(R"({"workplaces": [{"staff_id": "s2", "switchable": "yes"}]})")
                                  << QStringList{"error"};
    // is_active is checked as well: the number 1 where a boolean belongs fails the reply.
    QTest::newRow("an unkept key of a wrong type")
        << QByteArray(R"({"workplaces": [{"staff_id": "s2", "is_active": 1}]})") << QStringList{"error"};
    // The outermost value has to be an object; an empty array is not taken for an empty list of
    // workplaces.
    QTest::newRow("not an object") << QByteArray(R"([])") << QStringList{"error"};
  }
  void workplacesReply() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, staffIds);
    standIn->service().queueReplies("GET", "/auth/workplaces", {Reply::json(nlohmann::json::parse(body))});
    // The word "error" is a marker of the table and not a staff id, so these rows end here without
    // comparing a list.
    if (staffIds == QStringList{"error"}) {
      QVERIFY_THROWS_EXCEPTION(JsonFormatError, runTask(read(authApiProvider)->fetchWorkplaces()));
      return;
    }
    QStringList got;
    for (const Workplace& workplace : runTask(read(authApiProvider)->fetchWorkplaces())) got << workplace.staffId;
    QCOMPARE(got, staffIds);
  }
};

CORVEL_TEST(WorkplaceSwitchTest);
#include "tst_workplace_switch.moc"
