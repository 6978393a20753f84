#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/shell/accepting_orders.h"
#include "app/shell/work_screen_scaffold.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/motion/pulse_fade.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/refresh_data_groups.h"
#include "app/ui/toggle_switch.h"
#include "platform/async/spawn.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

// Needed for the reply column in the toggle's table; QFETCH can only return types known to Qt's
// meta system.
Q_DECLARE_METATYPE(corvel::devservice::Reply)

namespace {

const QString acceptingPath = QStringLiteral("/stores/store-demo/settings/accepting-orders");

// The language is fixed to English because the tests compare titles and toasts word for word.
ScreenOptions englishScreen(PermissionSet permissions = corvel::test::everyPermission) {
  ScreenOptions options;
  options.locale = QLocale(QLocale::English);
  options.permissions = std::move(permissions);
  return options;
}

// The scaffold over a plain body, shown in the fixture's window.
WorkScreenScaffold* showScaffold(ScreenFixture& app) {
  auto* scaffold =
      new WorkScreenScaffold(QStringLiteral("Orders"), new QLabel(QStringLiteral("body")), {}, app.window.get());
  // The scaffold is not in the window's layout, so it is sized by hand and raised above what the
  // fixture already shows. The window is its parent and deletes it.
  scaffold->setGeometry(app.window->rect());
  scaffold->show();
  scaffold->raise();
  app.settle();
  return scaffold;
}

// Picks toasts by severity, so a test can ask for the closing message and for the absence of an
// opening one separately.
QStringList toastsOf(const ScreenFixture& app, InfoBarSeverity severity) {
  QStringList texts;
  for (const Toast* toast : app.window->findChildren<Toast*>()) {
    if (toast->bar()->severity() == severity) texts << toast->bar()->title();
  }
  return texts;
}

// A widget that does not exist yet counts as not shown, which lets the tests poll for a dialog
// that is still to be created.
bool shown(const ScreenFixture& app, const QString& key) {
  const QWidget* widget = app.find(key);
  return widget && widget->isVisible();
}

// Waits for the provider's first result. An empty optional means there is no flag at all; a failed
// load comes out as an exception.
std::optional<bool> readFlag(ScreenFixture& app) {
  return corvel::test::runTask(app.container->future(acceptingOrdersProvider));
}

}  // namespace

class AcceptingOrdersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }
  // What the read gives for the service's replies.
  void readsTheFlag_data() {
    QTest::addColumn<nlohmann::json>("reply");
    QTest::addColumn<int>("expected");  // 1 open, 0 closed, -1 error
    // A missing field and a null both mean open. Only a real JSON false closes the store: the text
    // "false" and the number 0 are errors and are not converted.
    QTest::newRow("empty object is open") << nlohmann::json::object() << 1;
    QTest::newRow("null is open") << nlohmann::json{{"accepting_orders", nullptr}} << 1;
    QTest::newRow("false is closed") << nlohmann::json{{"accepting_orders", false}} << 0;
    QTest::newRow("a text is an error") << nlohmann::json{{"accepting_orders", "false"}} << -1;
    QTest::newRow("a number is an error") << nlohmann::json{{"accepting_orders", 0}} << -1;
  }
  void readsTheFlag() {
    QFETCH(nlohmann::json, reply);
    QFETCH(int, expected);
    ScreenFixture app(englishScreen());
    app.standIn->queueReplies("GET", acceptingPath, {Reply::json(reply)});
    if (expected < 0) {
      QVERIFY_THROWS_EXCEPTION(std::exception, readFlag(app));
    } else {
      QCOMPARE(readFlag(app), std::optional<bool>(expected == 1));
    }
  }

  // The shell's init binds the flag to the session resets and the store's data group.
  void boundToTheSessionAndTheStoreGroup() {
    ScreenFixture app(englishScreen());
    QVERIFY(!unboundSessionResets().contains(QStringLiteral("acceptingOrdersProvider")));
    QVERIFY(!unboundSessionResets().contains(QStringLiteral("storeClosedCountProvider")));
    QVERIFY(providersForGroup(NhomDuLieu::quan).contains(platform::AnyProvider(acceptingOrdersProvider)));
    // Raises the count from 0 first, as the 0 expected after the reset would otherwise prove
    // nothing.
    app.container->notifier(storeClosedCountProvider).bumpStoreClosedCount();
    runSessionResets(*app.container);
    QCOMPARE(app.container->read(storeClosedCountProvider), 0);
  }

  void signedOutHasNoFlag() {
    ScreenOptions options = englishScreen();
    options.signedIn = false;
    ScreenFixture app(options);
    // Signed out gives an empty optional, which is neither open nor closed, and not an error.
    QVERIFY(!readFlag(app).has_value());
  }

  // The toggle's outcome and the flag after it, for the PATCH's replies (the store is open).
  void toggleFollowsThePatch_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("failed");
    using Outcome = AcceptingOrdersNotifier::Outcome;
    // The toggle starts from open and so asks for closed. A reply without the field is taken as
    // agreement with what was asked.
    QTest::newRow("empty object is the requested closed")
        << Reply::json(nlohmann::json::object()) << int(Outcome::closed) << false;
    // The service's answer wins over the request: closing was asked for, but the outcome is opened
    // and the flag stays true.
    QTest::newRow("the service says open")
        << Reply::json({{"accepting_orders", true}}) << int(Outcome::opened) << false;
    QTest::newRow("a wrong type fails") << Reply::json({{"accepting_orders", "no"}}) << int(Outcome::failed) << true;
    QTest::newRow("a server error fails")
        << Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("boom")) << int(Outcome::failed) << true;
  }
  void toggleFollowsThePatch() {
    QFETCH(Reply, reply);
    QFETCH(int, outcome);
    QFETCH(bool, failed);
    ScreenFixture app(englishScreen());
    // The flag has to be loaded before the toggle, which sends the opposite of the current value:
    // true here, so the PATCH below must carry false.
    QCOMPARE(readFlag(app), std::optional<bool>(true));
    app.standIn->queueReplies("PATCH", acceptingPath, {reply});
    const auto result = corvel::test::runTask(app.container->notifier(acceptingOrdersProvider).toggleAcceptingOrders());
    QCOMPARE(int(result), outcome);
    const QList<devservice::Request> sent = app.standIn->requestsTo("PATCH", acceptingPath);
    QCOMPARE(sent.size(), 1);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(sent.first().json(), (nlohmann::json{{"accepting_orders", false}}));
    const platform::AsyncValue<std::optional<bool>> state = app.container->read(acceptingOrdersProvider);
    QCOMPARE(state.hasError(), failed);
    // The value is compared only without an error. The flag must agree with the outcome: true for
    // opened, false for closed.
    if (!failed) QCOMPARE(state.value(), std::optional<bool>(outcome == int(AcceptingOrdersNotifier::Outcome::opened)));
  }

  // Through the header's switch: the confirmation, the toast and the pulse.
  void switchConfirmsToastsAndPulses_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("severity");
    QTest::addColumn<int>("closings");
    // The error severity here is the look of the closing message, not a failed request. Closing
    // raises the count to 1; opening leaves it at 0.
    QTest::newRow("closing") << true << QStringLiteral("Store is now closed") << int(InfoBarSeverity::error) << 1;
    QTest::newRow("opening") << false << QStringLiteral("Store is now open") << int(InfoBarSeverity::success) << 0;
  }
  void switchConfirmsToastsAndPulses() {
    QFETCH(bool, open);
    QFETCH(QString, toast);
    QFETCH(int, severity);
    QFETCH(int, closings);
    ScreenFixture app(englishScreen());
    // Queued before the scaffold is shown, because showing it starts the read that uses this
    // reply.
    app.standIn->queueReplies("GET", acceptingPath, {Reply::json({{"accepting_orders", open}})});
    WorkScreenScaffold* scaffold = showScaffold(app);
    // The switch can only be judged once the flag has arrived; settling afterwards lets the header
    // take the value over.
    QTRY_COMPARE(app.container->read(acceptingOrdersProvider).isData(), true);
    app.settle();
    auto* toggle = app.find<ToggleSwitch>(QStringLiteral("store-open-switch"));
    QCOMPARE(toggle->isChecked(), open);
    QVERIFY(app.click(QStringLiteral("store-open-switch")));
    QTRY_VERIFY(shown(app, QStringLiteral("store-open-confirm-button")));
    QCOMPARE(toggle->isChecked(), open);  // it follows the flag, not the click
    QCOMPARE(app.find<AppDialog>(QStringLiteral("store-open-confirm"))->titleLabel()->text(),
             open ? QStringLiteral("Close the store?") : QStringLiteral("Open the store?"));
    QVERIFY(app.click(QStringLiteral("store-open-confirm-button")));
    QTRY_COMPARE(toastsOf(app, InfoBarSeverity(severity)), QStringList{toast});
    QCOMPARE(app.container->read(storeClosedCountProvider), closings);
    QTRY_COMPARE(scaffold->header()->trigger(), QVariant(closings));  // the header follows at the end of the turn
    // The flag itself has turned, not just the toast, and the switch then follows it.
    QCOMPARE(app.container->read(acceptingOrdersProvider).value(), std::optional<bool>(!open));
    QTRY_COMPARE(toggle->isChecked(), !open);
  }

  void cancelChangesNothing() {
    ScreenFixture app(englishScreen());
    showScaffold(app);
    QTRY_COMPARE(app.container->read(acceptingOrdersProvider).isData(), true);
    app.settle();
    QVERIFY(app.click(QStringLiteral("store-open-switch")));
    QTRY_VERIFY(shown(app, QStringLiteral("store-open-cancel")));
    QVERIFY(app.click(QStringLiteral("store-open-cancel")));
    app.settle();
    // Cancelling must stop before the service is asked, so the absence of a PATCH is checked as
    // well as the unchanged flag.
    QVERIFY(app.standIn->requestsTo("PATCH", acceptingPath).isEmpty());
    QCOMPARE(app.container->read(acceptingOrdersProvider).value(), std::optional<bool>(true));
  }

  // A refresh of every data group while the PATCH is out reloads the flag; the toast still tells
  // the write's own outcome.
  void refreshDuringThePatchStillToastsClosed() {
    ScreenFixture app(englishScreen());
    std::optional<devservice::Responder> held;
    // The handler keeps the responder instead of answering, so the PATCH stays open until the test
    // sends a reply through it.
    app.standIn->routeAsync("PATCH", QStringLiteral("/stores/:storeId/settings/accepting-orders"),
                            [&held](const devservice::Request&, devservice::Responder responder) { held = responder; });
    showScaffold(app);
    QTRY_COMPARE(app.container->read(acceptingOrdersProvider).isData(), true);
    app.settle();
    QVERIFY(app.click(QStringLiteral("store-open-switch")));
    QTRY_VERIFY(shown(app, QStringLiteral("store-open-confirm-button")));
    QVERIFY(app.click(QStringLiteral("store-open-confirm-button")));
    // The refresh must not start until the PATCH has reached the service, or the two would not
    // overlap.
    QTRY_VERIFY(held.has_value());
    // Started without waiting, since the test still has to answer the held PATCH while the refresh
    // is going on.
    platform::spawn(refreshDataGroups(app.container.get()), QStringLiteral("[test] "));
    // The first GET came from showing the scaffold; the second proves that the refresh has asked
    // for the flag again while the write is still unanswered.
    QTRY_COMPARE(app.standIn->requestsTo("GET", acceptingPath).size(), 2);
    // An empty reply confirms the requested value, so the outcome is closed whatever the reload
    // has read meanwhile.
    held->send(Reply::json(nlohmann::json::object()));
    QTRY_COMPARE(toastsOf(app, InfoBarSeverity::error), QStringList{QStringLiteral("Store is now closed")});
    QVERIFY(toastsOf(app, InfoBarSeverity::success).isEmpty());
    // The closing is counted once; the reload in between adds nothing.
    QCOMPARE(app.container->read(storeClosedCountProvider), 1);
  }

  void noSwitchWithoutTheOpenClosePermission() {
    ScreenFixture app(englishScreen({"orders"}));
    showScaffold(app);
    // The toggle exists but is hidden, so the lookup still finds it. The connection dot beside it
    // does not depend on this permission and stays visible.
    QVERIFY(!app.find(QStringLiteral("store-open-toggle"))->isVisible());
    QVERIFY(app.find(QStringLiteral("live-connection-dot"))->isVisible());
  }
};

CORVEL_TEST(AcceptingOrdersTest);

#include "tst_accepting_orders.moc"
