#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "app/features/account/add_phone_dialog.h"
#include "app/features/account/invite_preview_dialog.h"
#include "app/features/account/join_store_scan_sheet.h"
#include "app/features/account/my_workplaces_screen.h"
#include "app/features/account/no_store_screen.h"
#include "app/features/account/store_initials_avatar.h"
#include "app/features/account/store_logo.h"
#include "app/features/account/workplace_list.h"
#include "app/features/account/workplace_tile.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/images/network_image.h"
#include "app/ui/images/network_image_loader_provider.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/pressable_ink_tile.h"
#include "devservice/routes.h"
#include "platform/async/spawn.h"
#include "tests/support/page_gone.h"
#include "tests/support/run_task.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <memory>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::HeldRoute;
using corvel::test::PageGoneCase;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

// Lets a Workplace travel in a QVariant, which the data table needs for its column. The macro has
// to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(corvel::Workplace)

namespace workplaces_test {

// Finds the top surface as a T, or a T inside it, so a dialog wrapped in a container is found too.
// While the route is opening or shows a snapshot the result is null, which callers use for
// polling.
template <typename T>
T* surfaceOnTop(ScreenFixture& app) {
  ModalRoute* route = OverlayHost::of(app.window.get())->topRoute();
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  if (auto* surface = qobject_cast<T*>(route->surface())) return surface;
  return route->surface()->findChild<T*>();
}

// Asks for the routes themselves, so one that surfaceOnTop() passes over, such as a route still
// opening, is not mistaken for an empty screen.
bool noRoute(ScreenFixture& app) { return OverlayHost::of(app.window.get())->routes().isEmpty(); }

// Empty until the result dialog is open and its message label exists, so a retried comparison
// waits for both.
QString resultText(ScreenFixture& app) {
  auto* dialog = surfaceOnTop<ResultDialog>(app);
  auto* message = dialog ? dialog->findChild<QLabel*>(QStringLiteral("result-dialog-message")) : nullptr;
  return message ? message->text() : QString();
}

std::unique_ptr<ScreenFixture> workplacesAt(QSize size = {1280, 800}, QLocale locale = QLocale(QLocale::English)) {
  ScreenOptions options;
  options.size = size;
  options.locale = std::move(locale);
  auto app = std::make_unique<ScreenFixture>(options);
  // The sheet opens without the phone prompt.
  app->standIn->state().data()["platform_accounts"][0]["has_phone"] = true;
  // Navigation is started but not awaited. A caller has to wait for a tile or for the list state
  // before it clicks.
  app->go(QStringLiteral("/me/workplaces"));
  return app;
}

MyWorkplacesScreen* screenOf(ScreenFixture& app) {
  return app.find<MyWorkplacesScreen>(QStringLiteral("my-workplaces-screen"));
}

// Tiles are keyed by employment, not by store: staff-demo-2 is found as workplace-staff-demo-2,
// the same key that the clicks use.
WorkplaceTile* tileOf(ScreenFixture& app, const char* staffId) {
  return app.find<WorkplaceTile>(QStringLiteral("workplace-") + QString::fromLatin1(staffId));
}

// The store name, role and position are fixed, so each tile made from this shows the same detail
// line, and cases differ only in the ids, the switchable flag and the reason.
Workplace workplace(const char* staffId, const char* storeId, bool switchable, const char* reason = "") {
  Workplace out;
  out.staffId = QString::fromLatin1(staffId);
  out.storeId = QString::fromLatin1(storeId);
  out.storeName = QStringLiteral("Quán Bếp Nhà Mây");
  out.role = QStringLiteral("staff");
  out.positionName = QStringLiteral("Phục vụ");
  out.switchable = switchable;
  out.reason = QString::fromLatin1(reason);
  return out;
}

// Opens the sheet from the page, pastes the code and hands it over.
bool joinWithCode(ScreenFixture& app, const QString& code) {
  // The clipboard is filled before the sheet opens, since the paste button takes the code from
  // there.
  QGuiApplication::clipboard()->setText(code);
  if (!app.click(QStringLiteral("workplaces-join"))) return false;
  if (!QTest::qWaitFor([&app] { return surfaceOnTop<JoinStoreScanSheet>(app) != nullptr; })) return false;
  // Submit is pressed only if paste worked. True means that the code was handed over, not that it
  // was accepted; callers wait for the preview or the result dialog.
  return app.click(QStringLiteral("qr-scan-paste")) && app.click(QStringLiteral("qr-scan-submit"));
}

// The page-gone cases open the invite sheet from the clipboard: the person has a phone.
void joinPrepare(ScreenFixture& app) {
  // These cases do not come through workplacesAt(), so the flag that skips the phone prompt has to
  // be set here as well.
  app.standIn->state().data()["platform_accounts"][0]["has_phone"] = true;
  QGuiApplication::clipboard()->setText(QStringLiteral("sinv_may_moi"));
}

// Nothing is shown, and the sign-out held against the late reply.
void nothingShownAndSignedOut(ScreenFixture& app) {
  QVERIFY(noRoute(app));
  // Both the session and the token store are checked, because a late join reply carries new tokens
  // that must not bring a signed-out person back.
  QVERIFY(!app.container->read(currentStaffProvider).staff);
  QVERIFY(!corvel::test::runTask(app.tokens->readAccessToken()));
}

// For the cases that leave the page but stay signed in: only the absence of dialogs is checked.
void nothingShown(ScreenFixture& app) { QVERIFY(noRoute(app)); }

}  // namespace workplaces_test

using namespace workplaces_test;

// Tests single widgets with no page around them. The fixture supplies the window, the locale and,
// for the logos, the image loader.
class WorkplaceTileTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void tiles_data() {
    QTest::addColumn<Workplace>("place");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("trailing");
    QTest::addColumn<bool>("tappable");
    QTest::addColumn<bool>("storefront");
    // Being current outranks the rest: although this place is ended and not switchable, it shows
    // the open chip, gives no reason and cannot be tapped.
    QTest::newRow("current, though not switchable")
        << workplace("s1", "store-1", false, "WORKPLACE_ENDED") << true << "Quán Bếp Nhà Mây"
        << ""
        << "open" << false << false;
    QTest::newRow("another, switchable") << workplace("s2", "store-2", true) << false << "Quán Bếp Nhà Mây"
                                         << ""
                                         << "chevron" << true << false;
    // The reason text stays Vietnamese under the English locale, unlike the title of the next row,
    // which is in English.
    QTest::newRow("ended, in Vietnamese also in English")
        << workplace("s3", "store-3", false, "WORKPLACE_ENDED") << false << "Quán Bếp Nhà Mây"
        << "Bạn đã nghỉ ở quán này. Nếu là nhầm, hỏi quản lý để được mở lại."
        << "" << false << false;
    // An empty store id with this reason replaces the store name by an invitation to scan, and the
    // storefront sign stands in for the logo.
    QTest::newRow("no store yet") << workplace("s4", "", false, "NO_STORE_YET") << false
                                  << "You have not joined a store yet. Scan a store invite code to start."
                                  << "Tài khoản này chưa vào quán nào. Quét mã mời để bắt đầu."
                                  << "" << false << true;
    Workplace unnamed = workplace("s5", "store-5", true);
    // Three spaces count as no name for the picture, so the storefront is drawn. The title keeps
    // the spaces, and the tile can still be tapped.
    unnamed.storeName = QStringLiteral("   ");
    QTest::newRow("a store without a name") << unnamed << false << "   "
                                            << ""
                                            << "chevron" << true << true;
  }
  void tiles() {
    QFETCH(Workplace, place);
    QFETCH(bool, current);
    QFETCH(QString, title);
    QFETCH(QString, reason);
    QFETCH(QString, trailing);
    QFETCH(bool, tappable);
    QFETCH(bool, storefront);
    ScreenOptions options;
    options.locale = QLocale(QLocale::English);
    ScreenFixture app(options);
    // The tile lives on the stack although it has a parent. It is declared after the fixture, so
    // it is destroyed first and the window does not delete it a second time.
    WorkplaceTile tile(place, current, nullptr, app.window.get());
    QCOMPARE(tile.titleText(), title);
    QCOMPARE(tile.detailText(), QStringLiteral("Phục vụ · staff"));
    QCOMPARE(tile.reasonText(), reason);
    QCOMPARE(tile.trailingKind(), trailing);
    QCOMPARE(tile.canBeTapped(), tappable);
    // With no change running, the two answers agree. They are asked separately because a running
    // change is checked through isInteractive() below and a busy tile through canBeTapped().
    QCOMPARE(tile.isInteractive(), tappable);
    // One of the two pictures is there and the other is not: the storefront for a place without a
    // usable store, the logo otherwise.
    QCOMPARE(tile.findChild<QWidget*>(QStringLiteral("workplace-storefront")) != nullptr, storefront);
    QCOMPARE(tile.findChild<StoreLogo*>() != nullptr, !storefront);
    if (trailing == QLatin1String("open")) {
      QCOMPARE(tile.findChild<StatusChip*>()->label(), QStringLiteral("Open"));
    }
    // While a change runs nothing can be tapped; a busy tile shows its spinner.
    tile.setChangeRunning(true);
    QVERIFY(!tile.isInteractive());
    // Cleared before the tile is made busy, so that the spinner and the lost tap come from the
    // busy state alone.
    tile.setChangeRunning(false);
    tile.setBusy(true);
    QCOMPARE(tile.trailingKind(), QStringLiteral("spinner"));
    QVERIFY(!tile.canBeTapped());
  }

  // Hundreds of workplaces: the list builds the tiles in view; the last, made when it comes into
  // view, shows its store and that it is the current one.
  void aLongListBuildsTheTilesInView() {
    ScreenOptions options;
    options.locale = QLocale(QLocale::English);
    ScreenFixture app(options);
    auto* area = new QScrollArea(app.window.get());
    area->setWidgetResizable(true);
    auto* list = new WorkplaceList(nullptr, area);
    area->setWidget(list);
    area->setGeometry(0, 0, 800, 600);
    area->show();
    QList<Workplace> places;
    // The staff ids differ while the store id is shared, because rows are told apart by
    // employment: s0 becomes the row id:s0.
    for (int i = 0; i < 300; ++i) {
      const std::string staff = "s" + std::to_string(i);
      places.append(workplace(staff.c_str(), "store-1", true));
      places.last().storeName = QStringLiteral("Quán %1").arg(i);
    }
    // The current workplace is the very last one, so its tile does not exist at first and its mark
    // has to be set when the tile is built.
    list->setWorkplaces(places, QStringLiteral("s299"));
    // Waiting for the first row keeps the count below from passing merely because nothing has been
    // built yet.
    QTRY_VERIFY(list->list()->childFor(QStringLiteral("id:s0")));
    // Fewer than 100 of the 300 rows may exist. On failure the message prints the number that was
    // built.
    QVERIFY2(test::builtRows(*list->list()) < 100, qPrintable(QString::number(test::builtRows(*list->list()))));
    auto* last = qobject_cast<WorkplaceTile*>(test::scrollToRow(*list->list(), QStringLiteral("id:s299")));
    QVERIFY(last);
    QCOMPARE(last->titleText(), QStringLiteral("Quán 299"));
    QVERIFY(last->isCurrent());
    // Counted again at the far end: reaching row 299 must not have built all the rows on the way.
    QVERIFY(test::builtRows(*list->list()) < 100);
  }

  void logos_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("loads");
    // A blank address makes no picture at all, so the initials are the only content.
    QTest::newRow("spaces only") << "   " << false;
    QTest::newRow("empty") << "" << false;
    // The spaces around the address have to be cut before it is loaded. The address points at the
    // local machine and the load is meant to fail, so no outside server is needed.
    QTest::newRow("an address") << " https://127.0.0.1:1/logo.png " << true;
  }
  void logos() {
    QFETCH(QString, url);
    QFETCH(bool, loads);
    ScreenOptions options;
    ScreenFixture app(options);
    NetworkImageLoader* loader = app.container->read(networkImageLoaderProvider).get();
    StoreLogo logo(QStringLiteral("Cà Phê Sữa Đá"), url, loader, app.window.get());
    // Of the four words the last two count: Cà Phê Sữa Đá gives SĐ, and the letter Đ is kept, not
    // turned into D.
    QCOMPARE(logo.initials()->initials(), QStringLiteral("SĐ"));
    QCOMPARE(logo.picture() != nullptr, loads);
    QCOMPARE(logo.size(), QSize(44, 44));
    if (loads) {
      QCOMPARE(logo.picture()->url(), QStringLiteral("https://127.0.0.1:1/logo.png"));
      // The load fails: the initials stay.
      QTRY_VERIFY(logo.picture()->fallback() && logo.picture()->fallback()->isVisibleTo(&logo));
      // A failed load must leave no image behind, as that would lie in place of the initials.
      QVERIFY(!logo.picture()->hasImage());
    }
  }
};

// Tests the whole page. At the start staff-demo is the open workplace and staff-demo-2 the one to
// switch to, so waiting for the tile of staff-demo-2 also tells that the list has loaded.
class MyWorkplacesScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void listsTheWorkplacesOfThePerson() {
    auto app = workplacesAt();
    QTRY_COMPARE(screenOf(*app)->shownState(), QStringLiteral("list"));
    QTRY_VERIFY(tileOf(*app, "staff-demo-2"));
    const QList<WorkplaceTile*> tiles = screenOf(*app)->list()->tiles();
    // The stand-in's own employments of the person, in its order.
    QStringList expected;
    // The expectation is read from the seed instead of being written out, so an added employment
    // does not break the case. The order is compared too.
    for (const json& entry : app->standIn->state().data().at("staff")) {
      if (entry.value("person_id", "") == "person-demo") expected.append(QString::fromStdString(entry.value("id", "")));
    }
    QStringList shown;
    for (WorkplaceTile* tile : tiles) shown.append(tile->workplace().staffId);
    QCOMPARE(shown, expected);
    QCOMPARE(tileOf(*app, "staff-demo")->trailingKind(), QStringLiteral("open"));
    QVERIFY(tileOf(*app, "staff-demo")->isCurrent());
    QCOMPARE(tileOf(*app, "staff-demo-2")->trailingKind(), QStringLiteral("chevron"));
    QCOMPARE(tileOf(*app, "staff-demo-2")->titleText(), QStringLiteral("Corvel Demo Bistro"));
  }

  void aSwitchSaysSoAndGoesHome() {
    auto app = workplacesAt();
    QTRY_VERIFY(tileOf(*app, "staff-demo-2"));
    QVERIFY(app->click(QStringLiteral("workplace-staff-demo-2")));
    QTRY_COMPARE(resultText(*app), QStringLiteral("Switched to Corvel Demo Bistro"));
    // The session has already changed while the dialog is still open. The page moves to /home only
    // when the person presses Continue.
    QCOMPARE(app->container->read(currentStaffProvider).staff->id, QStringLiteral("staff-demo-2"));
    QCOMPARE(app->location(), QStringLiteral("/me/workplaces"));
    QVERIFY(app->click(QStringLiteral("result-dialog-continue")));
    QTRY_COMPARE(app->location(), QStringLiteral("/home"));
    // One request for the whole course, so neither the dialog nor the way home sends the switch
    // again.
    QCOMPARE(app->standIn->requestsTo("POST", QStringLiteral("/auth/switch-workplace")).size(), 1);
  }

  void aRefusedSwitchShowsTheFailure() {
    auto app = workplacesAt();
    QTRY_VERIFY(tileOf(*app, "staff-demo-2"));
    app->standIn.service().queueReplies(
        "POST", QStringLiteral("/auth/switch-workplace"),
        {Reply::error(403, QStringLiteral("WORKPLACE_NOT_SWITCHABLE"), QStringLiteral("no"))});
    QVERIFY(app->click(QStringLiteral("workplace-staff-demo-2")));
    QTRY_VERIFY(surfaceOnTop<ResultDialog>(*app));
    QVERIFY(!surfaceOnTop<ResultDialog>(*app)->isSuccess());
    QVERIFY(app->click(QStringLiteral("result-dialog-close")));
    QTRY_VERIFY(noRoute(*app));
    // The tile is looked up afresh on each try and checked for null, since the list may be rebuilt
    // after the failure. It has to be usable again for another attempt.
    QTRY_VERIFY(tileOf(*app, "staff-demo-2") && tileOf(*app, "staff-demo-2")->canBeTapped());
    QCOMPARE(app->container->read(currentStaffProvider).staff->id, QStringLiteral("staff-demo"));
  }

  // While a switch runs (here one started elsewhere), no tile and not the join button start
  // another, and nothing is said.
  void nothingStartsWhileAChangeRuns() {
    auto app = workplacesAt();
    QTRY_VERIFY(tileOf(*app, "staff-demo-2"));
    // The route is held before the switch is started; otherwise it would be answered at once and
    // there would be no running change to look at.
    HeldRoute held(app->standIn.service(), "POST", QStringLiteral("/auth/switch-workplace"));
    const std::shared_ptr<SessionController> controller = app->container->read(sessionControllerProvider);
    platform::spawn(controller->switchWorkplace(QStringLiteral("staff-demo-2")), QStringLiteral("[test] "));
    QVERIFY(held.waitForRequest());
    QVERIFY(!tileOf(*app, "staff-demo-2")->isInteractive());
    QVERIFY(!app->find(QStringLiteral("workplaces-join"))->isEnabled());
    // The clicks go straight to the two widgets, although both are blocked, to show that a press
    // does nothing.
    QTest::mouseClick(tileOf(*app, "staff-demo-2"), Qt::LeftButton);
    QTest::mouseClick(app->find(QStringLiteral("workplaces-join")), Qt::LeftButton);
    app->settle();
    // Still the one request of the switch that was started elsewhere, so the click on the tile
    // sent no second one.
    QCOMPARE(held.held(), 1);
    QVERIFY(noRoute(*app));
    // The held request has to be answered for the change to end. A refusal ends it without moving
    // the session to the other workplace.
    held.release(Reply::error(403, QStringLiteral("WORKPLACE_NOT_SWITCHABLE"), QStringLiteral("no")));
    QTRY_VERIFY(!controller->workplaceChangeRunning());
    QTRY_VERIFY(app->find(QStringLiteral("workplaces-join"))->isEnabled());
    // The page did not start this switch, so it does not report its failure either.
    QVERIFY(noRoute(*app));
  }

  // A join started meanwhile elsewhere is refused by the guard: no failure dialog.
  void aJoinRefusedByTheGuardSaysNothing() {
    auto app = workplacesAt();
    QTRY_VERIFY(tileOf(*app, "staff-demo-2"));
    // The preview has to be open before the other change starts, because the join button is
    // disabled while one runs.
    QVERIFY(joinWithCode(*app, QStringLiteral("sinv_may_moi")));
    QTRY_VERIFY(surfaceOnTop<InvitePreviewDialog>(*app));
    HeldRoute held(app->standIn.service(), "POST", QStringLiteral("/auth/switch-workplace"));
    const std::shared_ptr<SessionController> controller = app->container->read(sessionControllerProvider);
    platform::spawn(controller->switchWorkplace(QStringLiteral("staff-demo-2")), QStringLiteral("[test] "));
    QVERIFY(held.waitForRequest());
    QVERIFY(app->click(QStringLiteral("invite-terms-accept")));
    QTRY_VERIFY(noRoute(*app));
    app->settle();
    // Checked again after settling, as a failure dialog could open a moment after the preview has
    // closed.
    QVERIFY(noRoute(*app));
    QCOMPARE(app->standIn->requestsTo("POST", QStringLiteral("/me/join-store")).size(), 0);
    held.release(Reply::error(403, QStringLiteral("WORKPLACE_NOT_SWITCHABLE"), QStringLiteral("no")));
    QTRY_VERIFY(!controller->workplaceChangeRunning());
  }

  void aJoinSaysSoAndStays() {
    auto app = workplacesAt();
    QTRY_VERIFY(tileOf(*app, "staff-demo-2"));
    QVERIFY(joinWithCode(*app, QStringLiteral("sinv_may_moi")));
    QTRY_VERIFY(surfaceOnTop<InvitePreviewDialog>(*app));
    QVERIFY(app->click(QStringLiteral("invite-terms-accept")));
    QTRY_COMPARE(resultText(*app), QStringLiteral("Switched to Quán Bếp Nhà Mây"));
    QCOMPARE(app->container->read(currentStaffProvider).staff->storeId,
             std::optional<QString>(QStringLiteral("store-demo-3")));
    QVERIFY(app->click(QStringLiteral("result-dialog-continue")));
    QTRY_VERIFY(noRoute(*app));
    // A join leaves the person on the list, while a switch from a tile leads to /home.
    QCOMPARE(app->location(), QStringLiteral("/me/workplaces"));
    // The new list marks the new workplace.
    const QString joined = app->container->read(currentStaffProvider).staff->id;
    QTRY_VERIFY(app->find<WorkplaceTile>(QStringLiteral("workplace-") + joined));
    QVERIFY(app->find<WorkplaceTile>(QStringLiteral("workplace-") + joined)->isCurrent());
    QVERIFY(!tileOf(*app, "staff-demo")->isCurrent());
  }

  void aRefusedJoinShowsItsMessage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("expired") << "sinv_may_expired"
                             << "This code has expired. Ask the restaurant for a new one.";
    QTest::newRow("revoked") << "sinv_may_revoked"
                             << "The restaurant revoked this code. Ask your manager for another one.";
  }
  void aRefusedJoinShowsItsMessage() {
    QFETCH(QString, code);
    QFETCH(QString, message);
    auto app = workplacesAt();
    QTRY_VERIFY(tileOf(*app, "staff-demo-2"));
    QVERIFY(joinWithCode(*app, code));
    // The refusal comes as soon as the code is submitted, in place of the preview. The terms are
    // never offered, which is why no join request may exist.
    QTRY_COMPARE(resultText(*app), message);
    QVERIFY(!surfaceOnTop<ResultDialog>(*app)->isSuccess());
    QCOMPARE(app->standIn->requestsTo("POST", QStringLiteral("/me/join-store")).size(), 0);
  }

  void anEmptyListAndAFailedOne() {
    auto app = workplacesAt();
    QTRY_COMPARE(screenOf(*app)->shownState(), QStringLiteral("list"));
    // Refused until the person has none any more (the container's own retries meet the refusal too).
    auto failing = std::make_shared<bool>(true);
    // The handler reads the shared flag on each request, so the same route first refuses and later
    // answers with an empty list. The flag is shared so that it lives as long as the handler.
    app->standIn.service().route("GET", QStringLiteral("/auth/workplaces"), [failing](const devservice::Request&) {
      return *failing ? Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"))
                      : Reply::json({{"workplaces", json::array()}});
    });
    app->container->invalidate(workplacesProvider);
    QTRY_COMPARE(screenOf(*app)->shownState(), QStringLiteral("error"));
    QTRY_VERIFY(app->find(QStringLiteral("workplaces-error")));
    *failing = false;
    QVERIFY(app->click(QStringLiteral("error-retry-action")));
    QTRY_COMPARE(screenOf(*app)->shownState(), QStringLiteral("list"));
    // No workplaces is not a state of its own: the page still reports a list, and the list widget
    // shows the empty content. The join button stays, as it is the way out of that situation.
    QVERIFY(screenOf(*app)->list()->showsEmpty());
    QVERIFY(app->find(QStringLiteral("workplaces-join"))->isVisible());
  }

  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    // Without a folder in the environment the case is reported as skipped, so a normal run writes
    // no pictures.
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        // Builds names like sheet-en-390.png from the kind, the language and the width. It reads
        // the loop variables by reference, so it has to be made anew inside the loops.
        const auto name = [&](const char* kind) {
          return QStringLiteral("%1/%2-%3-%4.png").arg(folder, QLatin1String(kind), locale.bcp47Name()).arg(width);
        };
        {
          auto app = workplacesAt({width, 900}, locale);
          // A workplace that ended, to show its reason.
          json& staff = app->standIn->state().data()["staff"];
          // A copy of an existing entry keeps the person and the other fields. Being a copy, it is
          // also unaffected when push_back() moves the array's elements.
          json ended = staff.at(1);
          ended["id"] = "staff-demo-old";
          ended["store_id"] = "store-demo-3";
          ended["switchable"] = false;
          ended["unswitchable_reason"] = "WORKPLACE_ENDED";
          staff.push_back(ended);
          // The page was already told to load when the entry was added, so the list has to be
          // fetched again to contain it.
          app->container->invalidate(workplacesProvider);
          QTRY_VERIFY(tileOf(*app, "staff-demo-old"));
          app->settle();
          app->window->grab().save(name("workplaces"));
          QVERIFY(joinWithCode(*app, QStringLiteral("sinv_may_demo")));
          QTRY_VERIFY(surfaceOnTop<InvitePreviewDialog>(*app));
          app->settle();
          app->window->grab().save(name("invite"));
        }
        {
          ScreenOptions options;
          // Without a store the fixture starts a person who belongs on the no-store page. This one
          // has no phone yet, so scanning leads to the phone dialog first.
          options.withStore = false;
          options.size = {width, 900};
          options.locale = locale;
          ScreenFixture app(options);
          app.go(QStringLiteral("/no-store"));
          app.settle();
          app.window->grab().save(name("no-store"));
          QVERIFY(app.click(QStringLiteral("no-store-scan")));
          QTRY_VERIFY(surfaceOnTop<AddPhoneDialog>(app));
          // The 33 digits are there for the picture only. The ordinary number typed afterwards is
          // what gets saved and leads on to the scan sheet.
          QVERIFY(app.type(QStringLiteral("add-phone-field"), QString(33, QLatin1Char('9'))));
          app.settle();
          app.window->grab().save(name("phone"));
          QVERIFY(app.type(QStringLiteral("add-phone-field"), QStringLiteral("0901234567")));
          QVERIFY(app.click(QStringLiteral("add-phone-save")));
          QTRY_VERIFY(surfaceOnTop<JoinStoreScanSheet>(app));
          QVERIFY(app.type(QStringLiteral("qr-scan-manual-field"), QStringLiteral("hello")));
          app.settle();
          app.window->grab().save(name("sheet"));
        }
      }
    }
  }
};

// The writes of these pages, taken away while their request is held.
class JoinPageGoneTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void pageGoneMidRequest_data() {
    QTest::addColumn<PageGoneCase>("pageCase");
    // The presses of a complete join in order. The preview request is sent by the third press and
    // the join itself by the fourth.
    const QStringList joinPresses{QStringLiteral("workplaces-join"), QStringLiteral("qr-scan-paste"),
                                  QStringLiteral("qr-scan-submit"), QStringLiteral("invite-terms-accept")};
    // Fills the parts that each case has in common. What only some need, such as prepare, before
    // or the options, is set on the returned value before it goes into the table.
    const auto row = [](const char* location, QStringList presses, const char* method, const char* pattern,
                        PageGoneCase::Away away, Reply reply, void (*afterwards)(ScreenFixture&)) {
      PageGoneCase pageCase;
      pageCase.location = QString::fromLatin1(location);
      pageCase.presses = std::move(presses);
      pageCase.method = method;
      pageCase.pattern = QString::fromLatin1(pattern);
      pageCase.away = away;
      pageCase.reply = std::move(reply);
      pageCase.afterwards = afterwards;
      return pageCase;
    };
    // A successful join reply with new tokens. If the app still took it after the sign-out, the
    // token store would no longer be empty and the check afterwards would fail.
    const Reply tokens = Reply::json({{"access_token", "x"}, {"refresh_token", "y"}, {"store_name", "Mây"}});
    QTest::newRow("workplaces: switch") << row(
        "/me/workplaces", {QStringLiteral("workplace-staff-demo-2")}, "POST", "/auth/switch-workplace",
        PageGoneCase::Away::elsewhere,
        Reply::error(403, QStringLiteral("WORKPLACE_NOT_SWITCHABLE"), QStringLiteral("no")), nothingShown);

    // Only the first three presses, so the run stops at the preview request and the terms are
    // never reached.
    PageGoneCase preview = row("/me/workplaces", joinPresses.mid(0, 3), "POST", "/me/invite-preview",
                               PageGoneCase::Away::elsewhere, Reply::json({{"store_name", "Mây"}}), nothingShown);
    preview.prepare = joinPrepare;
    QTest::newRow("workplaces: preview") << preview;

    PageGoneCase joinSignedOut = row("/me/workplaces", joinPresses, "POST", "/me/join-store",
                                     PageGoneCase::Away::signOut, tokens, nothingShownAndSignedOut);
    joinSignedOut.prepare = joinPrepare;
    QTest::newRow("workplaces: join, signed out") << joinSignedOut;

    // A refusal that arrives after the person has gone elsewhere: it would normally open a failure
    // dialog, and here none may appear on the new page.
    PageGoneCase joinElsewhere =
        row("/me/workplaces", joinPresses, "POST", "/me/join-store", PageGoneCase::Away::elsewhere,
            Reply::error(409, QStringLiteral("INVITE_ALREADY_USED"), QStringLiteral("used")), nothingShown);
    joinElsewhere.prepare = joinPrepare;
    QTest::newRow("workplaces: join, elsewhere") << joinElsewhere;

    QStringList noStorePresses = joinPresses;
    // The way through the sheet is the same from both pages; only the button that opens it
    // differs.
    noStorePresses[0] = QStringLiteral("no-store-scan");
    PageGoneCase noStoreJoin = row("/no-store", noStorePresses, "POST", "/me/join-store", PageGoneCase::Away::signOut,
                                   tokens, nothingShownAndSignedOut);
    noStoreJoin.prepare = joinPrepare;
    noStoreJoin.options.withStore = false;
    QTest::newRow("no store: join, signed out") << noStoreJoin;

    PageGoneCase phone = row("/no-store", {QStringLiteral("add-phone-save")}, "PATCH", "/me/account/contact",
                             PageGoneCase::Away::signOut, HeldRoute::plainSuccess(), nothingShownAndSignedOut);
    // Typing a number and waiting for the dialog cannot be written as a list of presses, so these
    // steps run as code and the listed press on Save comes after them.
    phone.before = [](ScreenFixture& app) {
      QVERIFY(app.click(QStringLiteral("no-store-scan")));
      QTRY_VERIFY(surfaceOnTop<AddPhoneDialog>(app));
      QVERIFY(app.type(QStringLiteral("add-phone-field"), QStringLiteral("0901234567")));
    };
    phone.options.withStore = false;
    QTest::newRow("no store: phone, signed out") << phone;
  }
  void pageGoneMidRequest() {
    QFETCH(PageGoneCase, pageCase);
    corvel::test::runPageGoneCase(pageCase);
  }
};

CORVEL_TEST(WorkplaceTileTest);
CORVEL_TEST(MyWorkplacesScreenTest);
CORVEL_TEST(JoinPageGoneTest);

#include "tst_my_workplaces_screen.moc"
