/*
 * Drives the session controller through sign-in, sign-out, refresh and resume against a fixture
 * whose API, token store and services write to one shared log. Most checks compare that log, so
 * they cover the order of the effects as well as the final state. Each case gets a new fixture and
 * container from init(), and signIn() empties the log so that a case sees only its own steps. The
 * race cases start a task, hold back its reply, change the session, release the reply and then run
 * the task to its end.
 */
#include "app/auth/session_controller.h"
#include "app/auth/session_resets.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::test::runTask;
using corvel::test::SessionFixture;
using nlohmann::json;

namespace {

// Absent permissions and an empty list are different replies. With std::nullopt the "permissions"
// key is left out of the body, which makes establishSession fetch the list; with an empty
// QStringList the key is there and nothing is fetched.
LoginResult loginWith(std::optional<QStringList> permissions, json staff = corvel::test::staffJson()) {
  json body = {{"access_token", "access-1"}, {"refresh_token", "refresh-1"}, {"staff", std::move(staff)}};
  if (permissions) {
    json list = json::array();
    for (const QString& key : *permissions) list.push_back(key.toStdString());
    body["permissions"] = list;
  }
  return LoginResult::fromJson(body);
}

// A data provider of the session, counting its loads.
int testPayslipLoads = 0;
// Declared ahead of its body because the provider below is built from this function, and the body
// names the provider.
QCoro::Task<int> loadTestPayslips(platform::Ref ref);
inline const platform::FutureProvider<int> testPayslipsProvider{
    loadTestPayslips, {.name = QStringLiteral("payslipsProvider"), .autoDispose = true}};
// The value returned is the load's number, so a reader can tell a kept value from a new load: 1
// read twice means one load, 2 means it ran again.
QCoro::Task<int> loadTestPayslips(platform::Ref ref) {
  keepForSession(ref, testPayslipsProvider);
  co_return ++testPayslipLoads;
}

using corvel::test::meOf;

}  // namespace

class SessionControllerTest : public QObject {
  Q_OBJECT

  std::unique_ptr<SessionFixture> fx;
  // Comes out of the fixture's container, so it is released before the fixture is replaced or
  // destroyed.
  std::shared_ptr<SessionController> controller;

  template <typename P>
  auto read(const P& provider) {
    return fx->container->read(provider);
  }
  // The default list travels in the reply, so no permission request is made. With std::nullopt the
  // fetch runs and fails unless the case has prepared an answer. Entries written by the sign-in
  // are dropped from the log.
  void signIn(std::optional<QStringList> permissions = QStringList{"orders"}) {
    runTask(controller->establishSession(loginWith(permissions)));
    fx->log->clear();
  }

 private Q_SLOTS:
  // The binding and the load counter live outside the fixture. The counter is therefore set back
  // here, and the binding is removed again in cleanup(), or they would carry over from one case to
  // the next.
  void init() {
    fx = std::make_unique<SessionFixture>();
    fx->makeContainer();
    controller = read(sessionControllerProvider);
    fx->recordSessionState();
    bindSessionReset(testPayslipsProvider);
    testPayslipLoads = 0;
  }
  void cleanup() {
    unbindSessionReset(testPayslipsProvider);
    controller.reset();
    fx.reset();
  }

  // Shared start: both tokens are written before the staff is set, and the staff before the status
  // turns authenticated. The socket and the device come last, after the permission step has ended
  // one way or the other.
  void establishSessionOrder_data() {
    QTest::addColumn<std::optional<QStringList>>("permissions");
    QTest::addColumn<std::optional<PermissionSet>>("fetched");
    QTest::addColumn<QStringList>("expected");
    const QStringList start{"write access_token", "write refresh_token", "staff staff-1", "status authenticated"};
    const QStringList services{"startStoreSocket store-1", "registerDevice"};
    QTest::newRow("permissions in the reply")
        << std::optional<QStringList>(QStringList{"orders"}) << std::optional<PermissionSet>()
        << start + QStringList{"permissions [orders]", "load xong"} + services;
    QTest::newRow("permissions fetched")
        << std::optional<QStringList>() << std::optional<PermissionSet>(PermissionSet{"menu"})
        << start + QStringList{"load dangNap", "GET /auth/permissions", "permissions [menu]", "load xong"} + services;
    // With neither a list in the reply nor an answer to the fetch, the load ends in thatBai and no
    // "permissions" entry is written. The sign-in still goes through and its services still start.
    QTest::newRow("permission fetch fails")
        << std::optional<QStringList>() << std::optional<PermissionSet>()
        << start + QStringList{"load dangNap", "GET /auth/permissions", "load thatBai"} + services;
  }
  void establishSessionOrder() {
    QFETCH(std::optional<QStringList>, permissions);
    QFETCH(std::optional<PermissionSet>, fetched);
    QFETCH(QStringList, expected);
    // Unused in the first row, whose reply already brings the list; an empty optional makes the
    // request fail.
    fx->api->permissionAnswers = {fetched};
    runTask(controller->establishSession(loginWith(permissions)));
    QCOMPARE(*fx->log, expected);
    QCOMPARE(read(authStatusProvider), AuthStatus::authenticated);
    QCOMPARE(read(currentStaffProvider).generation, 1);
  }

  // Pending terms hold back only the store socket; the device is registered all the same. The
  // password flag has to be raised after the resets inside establishSession, or they would clear
  // it.
  void establishKeepsTheForcedChangeAndHoldsBackTermsStaff() {
    json staff = corvel::test::staffJson();
    staff["must_change_password"] = true;
    staff["terms_required"] = true;
    runTask(controller->establishSession(loginWith(QStringList{"orders"}, staff)));
    QVERIFY(read(mustChangePasswordProvider));  // although the resets lowered it in between
    QVERIFY(read(termsRequiredProvider));
    QVERIFY(!fx->log->contains(QStringLiteral("startStoreSocket store-1")));
    QVERIFY(fx->log->contains(QStringLiteral("registerDevice")));
  }

  void staffWithoutStoreStartsNoSocket() {
    runTask(controller->establishSession(loginWith(QStringList{}, corvel::test::staffJson("staff-1", ""))));
    QVERIFY(!read(currentStaffProvider).hasStore());
    // Joined into one text so that the search finds a socket entry whatever store id follows the
    // name.
    QVERIFY(!fx->log->join(' ').contains(QStringLiteral("startStoreSocket")));
  }

  // The POST carries the refresh token, so it has to come before the tokens are removed. The
  // socket is stopped once before the request and once more after it, and the status changes last,
  // when staff and permissions are already gone.
  void logoutOrder() {
    signIn();
    runTask(controller->logout());
    QCOMPARE(*fx->log, (QStringList{"unregisterDevice", "stopStoreSocket", "POST /auth/logout refresh-1",
                                    "stopStoreSocket", "remove access_token", "remove refresh_token", "staff none",
                                    "permissions []", "status unauthenticated"}));
    QVERIFY(!controller->signingOut());
    QVERIFY(fx->secureStore.store.entries().isEmpty());
  }

  // The failure must stay inside logout(): if it escaped, runTask would rethrow it here and the
  // tokens would remain. The signingOut flag has to drop on this path too.
  void logoutSignsOutWhenTheUnregistrationFails() {
    signIn();
    fx->services->failUnregister = true;
    runTask(controller->logout());
    QCOMPARE(read(authStatusProvider), AuthStatus::unauthenticated);
    QVERIFY(!read(currentStaffProvider).signedIn());
    QVERIFY(fx->secureStore.store.entries().isEmpty());
    QVERIFY(!controller->signingOut());
  }

  void logoutWithoutRefreshTokenSendsNothing() {
    signIn();
    fx->secureStore.store.setEntries({{QStringLiteral("access_token"), QStringLiteral("access-1")}});
    runTask(fx->tokens->clearTokens());
    // Drops whatever preparing the token store has written, so that the search below sees only the
    // logout.
    fx->log->clear();
    runTask(controller->logout());
    QVERIFY(!fx->log->join(' ').contains(QStringLiteral("POST /auth/logout")));
    QCOMPARE(read(authStatusProvider), AuthStatus::unauthenticated);
  }

  // A refused request leaves the user signed in, so the one step already taken is undone: the
  // device is registered again. The socket needs no repair because it is not stopped before the
  // server agrees. The error reaches the caller, and signingOut is lowered even so.
  void logoutAllRefusedKeepsTheSession() {
    signIn();
    fx->api->logoutAllStatus = 500;
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError, runTask(controller->logoutAllDevices()));
    QCOMPARE(*fx->log, (QStringList{"unregisterDevice", "POST /auth/logout-all", "registerDevice"}));
    QCOMPARE(read(authStatusProvider), AuthStatus::authenticated);
    QVERIFY(read(currentStaffProvider).signedIn());
    QVERIFY(!controller->signingOut());
  }

  // Unlike in logout(), both socket stops follow the POST, since a refusal must leave the running
  // session as it was.
  void logoutAllOrder() {
    signIn();
    runTask(controller->logoutAllDevices());
    QCOMPARE(*fx->log, (QStringList{"unregisterDevice", "POST /auth/logout-all", "stopStoreSocket", "stopStoreSocket",
                                    "remove access_token", "remove refresh_token", "staff none", "permissions []",
                                    "status unauthenticated"}));
    QVERIFY(!controller->signingOut());
  }

  void lateRepliesOfAnEarlierGenerationChangeNothing() {
    signIn();
    // The permission reload started for this sign-in; the reply arrives after a sign-out.
    fx->api->holdPermissions.emplace();
    // Differs from the signed-in list, and from the empty one after the sign-out, so a reply
    // applied too late would show.
    fx->api->permissionAnswers = {PermissionSet{"orders", "kitchen"}};
    // A QCoro task begins to run when it is called, so the reload is already under way when the
    // sign-out comes.
    auto reload = controller->reloadPermissions();
    runTask(controller->signOutLocally());
    fx->api->holdPermissions->setValue();
    runTask(std::move(reload));
    QCOMPARE(read(permissionsProvider), PermissionSet{});
    QCOMPARE(read(authStatusProvider), AuthStatus::unauthenticated);

    // A profile asked for before another sign-in does not replace the new staff.
    runTask(controller->establishSession(loginWith(QStringList{"orders"}, corvel::test::staffJson("staff-2"))));
    // Three identities keep the outcomes apart: staff-2 is signed in when the profile is asked
    // for, the held answer names staff-1, and staff-3 signs in before it is released. Only staff-3
    // with "menu" may remain.
    fx->api->holdMe.emplace();
    fx->api->meAnswers = {meOf(QStringLiteral("staff-1"))};
    auto profile = controller->refreshProfile();
    runTask(controller->establishSession(loginWith(QStringList{"menu"}, corvel::test::staffJson("staff-3"))));
    fx->api->holdMe->setValue();
    runTask(std::move(profile));
    QCOMPARE(read(currentStaffProvider).staff->id, QStringLiteral("staff-3"));
    QCOMPARE(read(permissionsProvider), PermissionSet{"menu"});
  }

  void permissionFetchOfASignedOutSessionIsDropped() {
    fx->api->holdPermissions.emplace();
    fx->api->permissionAnswers = {PermissionSet{"orders"}};
    auto establish = controller->establishSession(loginWith(std::nullopt));
    // Turns the event loop until the request is waiting on the held reply; signing out earlier
    // would test a different moment.
    QTRY_VERIFY(fx->log->contains(QStringLiteral("GET /auth/permissions")));
    runTask(controller->signOutLocally());
    fx->api->holdPermissions->setValue();
    runTask(std::move(establish));
    QCOMPARE(read(permissionsProvider), PermissionSet{});
    // Whatever state the resets left is accepted, as long as the dropped fetch did not mark the
    // load as finished.
    QVERIFY(read(permissionLoadProvider) != TrangThaiNapQuyen::xong);
  }

  // A sign-out while a step waits for the permission list ends the step: nothing of the session
  // it was setting up starts or comes back after "unauthenticated".
  void aSignOutDuringThePermissionFetchStopsTheStep_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("establishSession") << QStringLiteral("establishSession");
    QTest::newRow("restoreSession") << QStringLiteral("restoreSession");
    QTest::newRow("refreshProfile") << QStringLiteral("refreshProfile");
  }
  // Each branch brings its step to the same point, a permission request without an answer, and the
  // part after it is shared. For that, the login reply or the profile must come without
  // permissions.
  void aSignOutDuringThePermissionFetchStopsTheStep() {
    QFETCH(QString, step);
    json staff = corvel::test::staffJson();
    staff["terms_required"] = true;
    std::optional<QCoro::Task<>> running;
    // restoreSession() returns a result while the other two steps return nothing, so its task
    // needs a holder of its own.
    std::optional<QCoro::Task<KetQuaKhoiPhuc>> restoring;
    if (step == QLatin1String("establishSession")) {
      fx->api->holdPermissions.emplace();
      running = controller->establishSession(loginWith(std::nullopt));
    } else if (step == QLatin1String("restoreSession")) {
      runTask(fx->tokens->saveTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1")));
      fx->api->meAnswers = {meOf(QStringLiteral("staff-1"), std::nullopt)};
      fx->api->holdPermissions.emplace();
      restoring = controller->restoreSession();
    } else {
      // Signs in before the hold is set up and with the list in the reply, so the only permission
      // request in the log is the one from refreshProfile().
      signIn();
      fx->container->notifier(mustChangePasswordProvider).set(true);  // raised by a 403
      // This profile asks for terms, so a step that went on after the sign-out would raise the
      // terms flag checked at the end.
      fx->api->meAnswers = {MeResult{Staff::fromJson(staff), std::nullopt}};
      fx->api->holdPermissions.emplace();
      running = controller->refreshProfile();
    }
    fx->api->permissionAnswers = {PermissionSet{"orders"}};
    QTRY_VERIFY(fx->log->contains(QStringLiteral("GET /auth/permissions")));
    runTask(controller->signOutLocally());
    fx->api->holdPermissions->setValue();
    if (running) runTask(std::move(*running));
    if (restoring) QCOMPARE(runTask(std::move(*restoring)), KetQuaKhoiPhuc::hong);
    // Lets state changes still waiting in the event loop reach the log before it is examined.
    QCoreApplication::processEvents();

    const qsizetype signedOut = fx->log->lastIndexOf(QStringLiteral("status unauthenticated"));
    QVERIFY(signedOut >= 0);
    // (The resets' own first values may still be told after it.)
    const QStringList after = fx->log->mid(signedOut + 1);
    for (const QString& entry : after) {
      // A list of what is allowed rather than what is forbidden: a late staff, permission, status
      // or socket entry fails here without being named.
      QVERIFY2(entry.startsWith(QLatin1String("load chuaNap")) || entry == QLatin1String("mustChangePassword false"),
               qPrintable(after.join(QStringLiteral(", "))));
    }
    QVERIFY(!read(currentStaffProvider).signedIn());
    QVERIFY(!read(mustChangePasswordProvider));
    QVERIFY(!read(termsRequiredProvider));
  }

  // The profile in this answer does not ask for a password change, so the flag can stay up only if
  // the refresh leaves the raised value alone. The generation goes from 1 at sign-in to 2 because
  // the refresh sets the staff again.
  void refreshProfileKeepsAPendingForcedChange() {
    signIn();
    fx->container->notifier(mustChangePasswordProvider).set(true);  // raised by a 403
    fx->api->meAnswers = {meOf(QStringLiteral("staff-1"), PermissionSet{"orders"})};
    runTask(controller->refreshProfile());
    QVERIFY(read(mustChangePasswordProvider));
    QCOMPARE(read(currentStaffProvider).generation, 2);
  }

  // No profile answer is prepared, so the request fails, and the error is passed on to the caller.
  void refreshProfileFailureChangesNothing() {
    signIn();
    const CurrentStaff before = read(currentStaffProvider);
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError, runTask(controller->refreshProfile()));
    QCOMPARE(read(currentStaffProvider), before);
  }

  // A first sign-in reports dangNap before it fetches; a reload must not, or the known state would
  // vanish for a moment. The log with a single GET shows that the failed reload reported no load
  // state at all.
  void reloadPermissionsNeverPassesThroughLoading() {
    signIn(std::nullopt);  // the fetch failed: thatBai
    QCOMPARE(read(permissionLoadProvider), TrangThaiNapQuyen::thatBai);
    runTask(controller->reloadPermissions());  // fails again: nothing changes
    QCOMPARE(*fx->log, QStringList{"GET /auth/permissions"});
    fx->api->permissionAnswers = {PermissionSet{"orders"}};
    runTask(controller->reloadPermissions());
    QCOMPARE(read(permissionLoadProvider), TrangThaiNapQuyen::xong);
    QCOMPARE(read(permissionsProvider), PermissionSet{"orders"});
  }

  void resetsLeaveNoPreviousUsersData() {
    signIn();
    const auto registry = read(sessionKeepAliveRegistryProvider);
    QCOMPARE(runTask(fx->container->future(testPayslipsProvider)), 1);
    QTRY_COMPARE(registry->size(), 1);
    // Gives automatic disposal its chance: nothing listens to the provider, so without the
    // keep-alive it could be dropped here and the next read would return 2.
    QCoreApplication::processEvents();
    QCOMPARE(runTask(fx->container->future(testPayslipsProvider)), 1);  // kept: no new load

    runTask(controller->signOutLocally());
    QVERIFY(registry->isEmpty());
    QTRY_VERIFY(!fx->container->exists(testPayslipsProvider));

    // Built while nobody is signed in: an ordinary provider, not kept.
    QCOMPARE(runTask(fx->container->future(testPayslipsProvider)), 2);
    // A wrongly made keep-alive might be registered only in a later turn of the event loop, so the
    // loop is turned before the registry is checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(registry->isEmpty());

    runTask(controller->establishSession(loginWith(QStringList{"orders"}, corvel::test::staffJson("staff-2"))));
    // The value loaded while signed out must go as well, otherwise staff-2 would read 2 instead of
    // loading 3.
    QTRY_VERIFY(!fx->container->exists(testPayslipsProvider));
    QCOMPARE(runTask(fx->container->future(testPayslipsProvider)), 3);  // fetched again for the new staff
    QTRY_COMPARE(registry->size(), 1);
  }

  // The listener keeps the provider in use, so the reset cannot simply let it be disposed of; it
  // has to make it load again, from 1 to 2.
  void watchedDataIsReloadedForTheNextIdentity() {
    signIn();
    auto watching = fx->container->listen(testPayslipsProvider, [](const auto&, const auto&) {});
    QCOMPARE(runTask(fx->container->future(testPayslipsProvider)), 1);
    runTask(controller->signOutLocally());
    QCOMPARE(runTask(fx->container->future(testPayslipsProvider)), 2);
  }

  // A forced sign-out is local: it sends no request and does not unregister the device. A reason
  // left from earlier must be cleared rather than shown again.
  void forceSignOutWithoutRejectionHasNoReason() {
    signIn();
    fx->container->notifier(signOutReasonProvider).set(QStringLiteral("OLD"));
    runTask(controller->forceSignOut());
    QCOMPARE(read(signOutReasonProvider), std::optional<QString>());
    QCOMPARE(read(authStatusProvider), AuthStatus::unauthenticated);
    QVERIFY(!fx->log->join(' ').contains(QStringLiteral("POST")));
    QVERIFY(!fx->log->contains(QStringLiteral("unregisterDevice")));
  }

  void resumeRefreshesThenReloads_data() {
    QTest::addColumn<bool>("socketConnected");
    QTest::addColumn<QString>("socketStep");
    QTest::newRow("socket connected") << true << QStringLiteral("reloadLiveOrders");
    QTest::newRow("socket down") << false << QStringLiteral("restartStoreSocket");
  }
  void resumeRefreshesThenReloads() {
    QFETCH(bool, socketConnected);
    QFETCH(QString, socketStep);
    // Replaces the fixture from init() with one that has the refresh client. The controller goes
    // first because it came out of the old container. State changes are not recorded for the new
    // one, so the log holds requests and service calls only.
    controller.reset();
    fx = std::make_unique<SessionFixture>();
    fx->makeContainer(RefreshClientSetup{});
    controller = read(sessionControllerProvider);
    signIn();
    fx->services->socketConnected = socketConnected;
    runTask(controller->onAppResumed());
    // The permission reload may still be running when onAppResumed() returns, hence the wait.
    QTRY_VERIFY(fx->log->contains(QStringLiteral("GET /auth/permissions")));
    QCOMPARE(fx->log->first(), socketStep);
    QVERIFY(fx->log->contains(QStringLiteral("invalidateAttendanceStatus")));
  }

  // Nobody signed in: a resume refreshes nothing, starts no socket and fetches no permissions,
  // even with a pair still in the store.
  void resumeWhileSignedOutDoesNothing() {
    runTask(fx->tokens->saveTokens(QStringLiteral("old-access"), QStringLiteral("old-refresh")));
    fx->log->clear();
    runTask(controller->onAppResumed());
    // Catches work that the resume might have started without waiting for it.
    QCoreApplication::processEvents();
    QVERIFY2(fx->log->isEmpty(), qPrintable(fx->log->join(QStringLiteral(", "))));
  }
};

// Q_OBJECT in a .cpp file needs the generated .moc included at the end, once the class is
// complete.
CORVEL_TEST(SessionControllerTest);
#include "tst_session_controller.moc"
