#include "app/auth/session_state.h"
#include "app/core/startup/device_clock.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/tables/open_session_dialog.h"
#include "app/features/tables/staff_calls_panel.h"
#include "app/features/tables/staff_calls_provider.h"
#include "app/features/tables/table_tile.h"
#include "app/features/tables/tables_screen.h"
#include "app/features/tables/tables_status_provider.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/refresh_button.h"
#include "app/ui/shrink_to_fit_label.h"
#include "devservice/routes.h"
#include "platform/async/spawn.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/router/router.h"
#include "tests/support/json_metatype.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace {

// Attendance is fixed for the life of the fixture. English is the default since the tests compare
// the shown texts.
ScreenOptions boardOptions(bool onShift, QLocale locale = QLocale(QLocale::English)) {
  ScreenOptions options;
  options.locale = std::move(locale);
  options.overrides.push_back(attendanceStatusProvider.overrideWithValue(
      AttendanceStatus{.onShift = onShift, .openRecord = std::nullopt, .needsClaim = {}}));
  return options;
}

// The attendance status of the board tests whose staff member leaves the shift on the way.
bool boardOnShiftNow = true;
// The flag is read when the provider runs this, so a change to it is seen only after the provider
// is invalidated.
QCoro::Task<AttendanceStatus> boardAttendance(platform::Ref) {
  co_return AttendanceStatus{.onShift = boardOnShiftNow, .openRecord = std::nullopt, .needsClaim = {}};
}

// Sets the flag anew because it outlives a test: one that left the shift would otherwise hand
// false to the next.
ScreenOptions changingShiftOptions() {
  boardOnShiftNow = true;
  ScreenOptions options;
  options.locale = QLocale(QLocale::English);
  options.overrides.push_back(attendanceStatusProvider.overrideWith(boardAttendance));
  return options;
}

// The flag has to change before the provider is invalidated, or the rebuild could still read true.
// The wait asks for loaded data first, since value is read only then, and returns once the app
// itself sees the staff member off shift.
void leaveTheShift(ScreenFixture& f) {
  boardOnShiftNow = false;
  f.container->invalidate(attendanceStatusProvider);
  QTRY_VERIFY(f.container->read(attendanceStatusProvider).isData() &&
              !f.container->read(attendanceStatusProvider).value().onShift);
}

// Gives an empty text for a label that is missing or hidden, so a comparison with a shown text
// fails for both. Visibility is judged up to parent only, not the whole window.
QString labelText(const QWidget* parent, const char* key) {
  const auto* label = parent->findChild<QLabel*>(QString::fromLatin1(key));
  return label && label->isVisibleTo(parent) ? label->text() : QString();
}

// Stays null until the top route has finished opening. Waiting on it keeps a click from landing on
// a dialog that is still on its way in.
QWidget* surfaceOnTop(ScreenFixture& f) {
  ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
  if (!route || !route->surface() || route->isOpening()) return nullptr;
  return route->surface();
}

QStringList toastTexts(ScreenFixture& f) {
  QStringList texts;
  for (Toast* toast : f.window->findChildren<Toast*>()) texts.push_back(toast->bar()->title());
  return texts;
}

// For example, boardTable(3, true) gives table t3 with session s3; a free table has no session_id
// key at all.
json boardTable(int number, bool busy) {
  json table = {{"table_id", "t" + std::to_string(number)},
                {"store_id", "store-demo"},
                {"table_number", number},
                {"status", busy ? "OCCUPIED" : "AVAILABLE"}};
  if (busy) table["session_id"] = "s" + std::to_string(number);
  return table;
}

// Presses the board's refresh action (its tile takes the press).
void pressRefresh(ScreenFixture& f) {
  auto* tile = f.find<RefreshButton>(QStringLiteral("tables-refresh"))->findChild<QWidget*>("refresh-button-tile");
  QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
}

// Waits until the board's list is loaded, so that the next load is the test's own.
void waitForQuietBoard(ScreenFixture& f) {
  QTRY_VERIFY(f.container->read(tablesStatusProvider).isData() && !f.container->read(tablesStatusProvider).isLoading());
}

// Tiles that a filter hides may still be children of the window, so only those visible up to the
// window count.
int visibleTiles(ScreenFixture& f) {
  int count = 0;
  for (TableTile* tile : f.window->findChildren<TableTile*>()) count += tile->isVisibleTo(f.window.get()) ? 1 : 0;
  return count;
}

}  // namespace

// The tables board: its grid, chips and tiles, and the open and close flows.
class TablesScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Runs once before the tests of the class, so the test certificate authority is trusted before
  // the first fixture connects.
  void initTestCase() { test::trustTestCa(); }

  void columns_data() {
    QTest::addColumn<int>("formFactor");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("mobile") << int(FormFactor::mobile) << 390.0 << 2;
    QTest::newRow("tablet") << int(FormFactor::tablet) << 800.0 << 3;
    // Width makes no difference to these two rows: 2400 and 600 both end at 4 columns on desktop.
    QTest::newRow("desktop, the helper gives 6") << int(FormFactor::desktop) << 2400.0 << 4;
    QTest::newRow("desktop, the helper gives 3") << int(FormFactor::desktop) << 600.0 << 4;
  }
  void columns() {
    QFETCH(int, formFactor);
    QFETCH(double, width);
    QFETCH(int, columns);
    QCOMPARE(tableGridColumns(static_cast<FormFactor>(formFactor), width), columns);
  }

  void chipsCountAndFilter() {
    ScreenFixture app(boardOptions(true));
    json tables = json::array();
    // Tables 1 to 3 are in use and 4 to 10 are free, which gives the counts 3 and 7 below.
    for (int i = 1; i <= 10; ++i) tables.push_back(boardTable(i, i <= 3));
    app.standIn.service().state().data()["tables"] = tables;
    app.go(QStringLiteral("/tables"));
    QTRY_COMPARE(visibleTiles(app), 10);
    const auto chip = [&app](const char* key) { return app.find<QAbstractButton>(QString::fromLatin1(key))->text(); };
    QCOMPARE(chip("tables-filter-all"), QStringLiteral("All · 10"));
    QCOMPARE(chip("tables-filter-busy"), QStringLiteral("In use · 3"));
    QCOMPARE(chip("tables-filter-free"), QStringLiteral("Free · 7"));
    QVERIFY(app.click(QStringLiteral("tables-filter-busy")));
    QTRY_COMPARE(visibleTiles(app), 3);
    QVERIFY(app.click(QStringLiteral("tables-filter-free")));
    QTRY_COMPARE(visibleTiles(app), 7);
  }

  void tileMoneyAndDetails_data() {
    QTest::addColumn<json>("table");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("details");
    const json busy = {{"table_id", "t"}, {"status", "OCCUPIED"}, {"table_number", "3"}};
    json nothing = busy;
    // Paid needs a payment: with both amounts at 0 the tile still says Unpaid.
    QTest::newRow("nothing paid, nothing owed") << nothing << "0đ"
                                                << "Unpaid"
                                                << "";
    json paid = busy;
    paid["paid_amount"] = 50000;
    paid["guest_count"] = 2;
    QTest::newRow("paid") << paid << "50.000đ"
                          << "Paid"
                          << "2 guests";
    // The money shown is paid plus unpaid, 50000 + 20000 = 70000. With 20000 still owed the label
    // says Unpaid, although a part was paid.
    json both = busy;
    both["paid_amount"] = 50000;
    both["unpaid_amount"] = 20000;
    // Tied to the time the virtual clock starts at; by the device's real clock the minutes would
    // keep growing.
    both["opened_at"] = "2025-01-06T07:59:30";
    QTest::newRow("both, opened under a minute ago") << both << "70.000đ"
                                                     << "Unpaid"
                                                     << "0 min";
  }
  void tileMoneyAndDetails() {
    QFETCH(json, table);
    QFETCH(QString, money);
    QFETCH(QString, paid);
    QFETCH(QString, details);
    // Declared before the fixture so that it outlives it: the override holds only a pointer to
    // this clock.
    platform::VirtualScheduler clock;
    ScreenOptions options = boardOptions(true);
    options.overrides.push_back(deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&clock)));
    ScreenFixture app(options);
    auto* tile = new TableTile(TableStatus::fromJson(table), {}, app.window.get());
    QCOMPARE(tile->findChild<ShrinkToFitLabel*>(QStringLiteral("money"))->text(), money);
    QCOMPARE(tile->findChild<QLabel*>(QStringLiteral("paid"))->text(), paid);
    QCOMPARE(tile->findChild<QLabel*>(QStringLiteral("details"))->text(), details);
  }

  void aTakenTableShowsTheServersGuests_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<QString>("toast");
    QTest::newRow("without a time")
        << json{{"guest_count", 3}}
        << "Table 1 already has guests (3 guests, opened at —) — no new session was opened. Check before ordering.";
    QTest::newRow("opened") << json{{"id", "new"}} << "Session opened";
  }
  void aTakenTableShowsTheServersGuests() {
    QFETCH(json, reply);
    QFETCH(QString, toast);
    ScreenFixture app(boardOptions(true));
    // The row's JSON picks the status: with an id it goes out as 201 for a new session, without
    // one as 200, the reply for a table that already has guests.
    app.standIn.service().queueReplies("POST", QStringLiteral("/table-sessions"),
                                       {Reply::json(reply, reply.contains("id") ? 201 : 200)});
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("table-tile-table-1")));
    QVERIFY(app.click(QStringLiteral("table-tile-table-1")));
    QTRY_VERIFY(qobject_cast<OpenSessionDialog*>(surfaceOnTop(app)));
    QVERIFY(app.click(QStringLiteral("open-session-confirm")));
    QTRY_COMPARE(toastTexts(app), QStringList{toast});
  }

  void zeroGuestsAreSentAsZero() {
    ScreenFixture app(boardOptions(true));
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("table-tile-table-2")));
    QVERIFY(app.click(QStringLiteral("table-tile-table-2")));
    QTRY_VERIFY(qobject_cast<OpenSessionDialog*>(surfaceOnTop(app)));
    // Two presses take the starting count down to 0, where the minus button is disabled so that
    // the count can't go below.
    QVERIFY(app.click(QStringLiteral("open-session-minus")));
    QVERIFY(app.click(QStringLiteral("open-session-minus")));
    QCOMPARE(app.find<QLabel>(QStringLiteral("open-session-guests"))->text(), QStringLiteral("0"));
    QVERIFY(!app.find(QStringLiteral("open-session-minus"))->isEnabled());
    QVERIFY(app.click(QStringLiteral("open-session-confirm")));
    QTRY_COMPARE(app.standIn.service().requestsTo("POST", QStringLiteral("/table-sessions")).size(), 1);
    // The whole body is compared: guest_count has to be sent as 0 and not left out as if it were
    // unset.
    QCOMPARE(app.standIn.service().requestsTo("POST", QStringLiteral("/table-sessions")).first().json(),
             (json{{"store_id", "store-demo"}, {"table_id", "table-2"}, {"guest_count", 0}}));
  }

  void forceCloseAsksWithWhatIsUnpaid() {
    ScreenFixture app(boardOptions(true));
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("table-tile-table-5")));
    QVERIFY(app.click(QStringLiteral("table-tile-table-5")));
    QTRY_VERIFY(app.find(QStringLiteral("session-sheet-close")) && surfaceOnTop(app));
    QVERIFY(app.click(QStringLiteral("session-sheet-close")));
    QTRY_VERIFY(app.find(QStringLiteral("close-session-text")) && surfaceOnTop(app));
    // What the session's two unpaid orders come to: 120.000đ and 54.000đ.
    QCOMPARE(
        app.find<QLabel>(QStringLiteral("close-session-text"))->text(),
        QStringLiteral("Force-close this session? Any unpaid orders will remain open.\n\nCustomer pays: 174.000đ"));
    QVERIFY(app.click(QStringLiteral("close-session-confirm")));
    QTRY_COMPARE(app.standIn.service().requestsTo("PATCH", QStringLiteral("/table-sessions/session-5/close")).size(),
                 1);
    // A reload may take the tile away for a moment, so a missing tile passes as well as one that
    // is free.
    QTRY_VERIFY(!app.find(QStringLiteral("table-tile-table-5")) ||
                !app.find<TableTile>(QStringLiteral("table-tile-table-5"))->table().isOccupied());
  }

  void forceCloseOffShiftSendsNothing() {
    ScreenFixture app(changingShiftOptions());
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("table-tile-table-5")));
    QVERIFY(app.click(QStringLiteral("table-tile-table-5")));
    QTRY_VERIFY(app.find(QStringLiteral("session-sheet-close")) && surfaceOnTop(app));
    // The shift ends elsewhere while the sheet is open.
    leaveTheShift(app);
    // The shift is checked at the press and not only when the sheet opened, so an error dialog
    // comes up where the confirm dialog would.
    QVERIFY(app.click(QStringLiteral("session-sheet-close")));
    QTRY_VERIFY(app.find(QStringLiteral("error-dialog")) && surfaceOnTop(app));
    QVERIFY(!app.find(QStringLiteral("close-session-dialog")));
    QVERIFY(app.click(QStringLiteral("error-dialog-close")));
    QTRY_VERIFY(!OverlayHost::of(app.window.get())->topRoute());
    // Checked again because closing the error could let the flow go on to the confirm step.
    QVERIFY(!app.find(QStringLiteral("close-session-dialog")));
    QCOMPARE(app.standIn.service().requestsTo("PATCH", QStringLiteral("/table-sessions/session-5/close")).size(), 0);
  }

  // A flow that waits on a dialog while the board goes ends without touching the board.
  void theBoardGoesWhileAFlowWaits_data() {
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("ending");
    for (const char* flow : {"sheet", "close chosen", "open session", "close confirm", "not clocked in"}) {
      for (const char* ending : {"window closed", "page replaced", "signed out"}) {
        QTest::addRow("%s, %s", flow, ending) << QString::fromLatin1(flow) << QString::fromLatin1(ending);
      }
    }
  }
  void theBoardGoesWhileAFlowWaits() {
    QFETCH(QString, flow);
    QFETCH(QString, ending);
    // All flows use the changing shift since one of them, not clocked in, ends it on the way; the
    // others stay on shift.
    ScreenFixture app(changingShiftOptions());
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("table-tile-table-5")));
    // A QPointer turns null when its widget is deleted, which is how the test learns that the
    // board is gone.
    QPointer<TablesScreen> board = app.find<TablesScreen>(QStringLiteral("tables-screen"));
    QVERIFY(board);
    // Table 1 is free and leads to the open dialog; the other flows start from the sheet of table
    // 5, which is in use.
    if (flow == QLatin1String("open session")) {
      QVERIFY(app.click(QStringLiteral("table-tile-table-1")));
      QTRY_VERIFY(qobject_cast<OpenSessionDialog*>(surfaceOnTop(app)));
    } else {
      QVERIFY(app.click(QStringLiteral("table-tile-table-5")));
      QTRY_VERIFY(app.find(QStringLiteral("session-sheet-close")) && surfaceOnTop(app));
      if (flow == QLatin1String("close confirm")) {
        QVERIFY(app.click(QStringLiteral("session-sheet-close")));
        QTRY_VERIFY(app.find(QStringLiteral("close-session-dialog")) && surfaceOnTop(app));
      } else if (flow == QLatin1String("not clocked in")) {
        leaveTheShift(app);
        QVERIFY(app.click(QStringLiteral("session-sheet-close")));
        QTRY_VERIFY(app.find(QStringLiteral("error-dialog")) && surfaceOnTop(app));
      }
    }
    if (flow == QLatin1String("close chosen")) {
      // The choice is made, and the board goes before the flow goes on.
      QWidget* close = app.find(QStringLiteral("session-sheet-close"));
      QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    }
    if (ending == QLatin1String("window closed")) {
      // Deletes the window, so everything after this must ask whether app.window is still there.
      app.window.reset();
    } else if (ending == QLatin1String("page replaced")) {
      app.router->go(QStringLiteral("/home"));
    } else {
      corvel::test::setSignedOutState(*app.container);
    }
    QTRY_VERIFY(!board);
    // Gives a flow that was still waiting the chance to wake up with no board; a wrong access or a
    // stray request would show here.
    app.settle();
    if (app.window) {
      // The clock-in check's message is the window's and stays until it is read.
      if (flow == QLatin1String("not clocked in")) QVERIFY(app.click(QStringLiteral("error-dialog-close")));
      QTRY_VERIFY(!OverlayHost::of(app.window.get())->topRoute());
    }
    // None of the flows was confirmed, so neither a close nor an open request may have reached the
    // service.
    QCOMPARE(app.standIn.service().requestsTo("PATCH", QStringLiteral("/table-sessions/session-5/close")).size(), 0);
    QCOMPARE(app.standIn.service().requestsTo("POST", QStringLiteral("/table-sessions")).size(), 0);
  }

  void aFailedRefreshKeepsTheListUnderTheStaleBanner() {
    ScreenFixture app(boardOptions(true));
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("table-tile-table-5")));
    waitForQuietBoard(app);
    const int shown = visibleTiles(app);
    QVERIFY(shown > 0);
    QVERIFY(!app.find(QStringLiteral("stale-banner"))->isVisibleTo(app.window.get()));
    const QString statusPath = QStringLiteral("/stores/store-demo/tables/status");
    app.standIn.service().queueReplies("GET", statusPath,
                                       {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("x"))});
    const qsizetype before = app.standIn.service().requestsTo("GET", statusPath).size();
    pressRefresh(app);
    QTRY_VERIFY(app.find(QStringLiteral("stale-banner"))->isVisibleTo(app.window.get()));
    QCOMPARE(app.find<QLabel>(QStringLiteral("stale-banner-message"))->text(),
             QStringLiteral("Connection lost. What you see may be out of date."));
    QCOMPARE(visibleTiles(app), shown);
    // The tables-state widget may not exist at all or be hidden; either way it must not take the
    // place of the list.
    QVERIFY(!app.find(QStringLiteral("tables-state")) ||
            !app.find(QStringLiteral("tables-state"))->isVisibleTo(app.window.get()));
    // Its Retry reloads, and a list that loads puts the banner away.
    QVERIFY(app.click(QStringLiteral("stale-banner-action")));
    QTRY_VERIFY(!app.find(QStringLiteral("stale-banner"))->isVisibleTo(app.window.get()));
    // Exactly two more: the failed refresh and the Retry. More would mean that the error was
    // retried without a press.
    QCOMPARE(app.standIn.service().requestsTo("GET", statusPath).size(), before + 2);
    QCOMPARE(visibleTiles(app), shown);
  }

  // The staff member's store changes under the same staff id: the board shows the new store's
  // tables and calls, also when a load of the old store's tables answers late.
  void aStoreChangeShowsTheNewStoresTables_data() {
    QTest::addColumn<bool>("oldLoadInFlight");
    QTest::newRow("settled") << false;
    QTest::newRow("a load of the old store answers late") << true;
  }
  void aStoreChangeShowsTheNewStoresTables() {
    QFETCH(bool, oldLoadInFlight);
    ScreenFixture app(boardOptions(true));
    json& data = app.standIn.service().state().data();
    // The new store's table is in the data from the start, so only the change of store can bring
    // it onto the board.
    data["tables"].push_back(
        {{"table_id", "other-1"}, {"store_id", "store-other"}, {"table_number", 77}, {"status", "AVAILABLE"}});
    data["staff_calls"].push_back({{"call_id", "call-other"},
                                   {"store_id", "store-other"},
                                   {"table_id", "other-1"},
                                   {"table_name", "77"},
                                   {"reason", "PAYMENT"}});
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("table-tile-table-1")));
    waitForQuietBoard(app);
    const QString oldPath = QStringLiteral("/stores/store-demo/tables/status");
    auto* refresh = app.find<RefreshButton>(QStringLiteral("tables-refresh"));
    if (oldLoadInFlight) {
      // boardTable names its table t1 and not table-1, so a late answer that reached the board
      // would show as a tile of its own.
      Reply late = Reply::json({{"tables", json::array({boardTable(1, false)})}});
      late.delay = std::chrono::milliseconds(100);
      app.standIn.service().queueReplies("GET", oldPath, {late});
      const qsizetype before = app.standIn.service().requestsTo("GET", oldPath).size();
      pressRefresh(app);
      // The request must have reached the service before the store changes, or there would be no
      // old load in flight to test.
      QTRY_COMPARE(app.standIn.service().requestsTo("GET", oldPath).size(), before + 1);
    }
    for (json& staff : data["staff"]) {
      if (staff.value("id", "") == test::StandIn::demoStaffId) staff["store_id"] = "store-other";
    }
    Staff moved = *app.staff();
    moved.storeId = QStringLiteral("store-other");
    app.container->notifier(currentStaffProvider).setCurrentStaff(moved);
    QTRY_VERIFY(app.find(QStringLiteral("table-tile-other-1")));
    QTRY_VERIFY(!refresh->isRefreshing());
    // Leaves time for the late answer before the tiles are checked again; right after the new list
    // came, the old one might still be on its way.
    app.settle();
    QVERIFY(app.find(QStringLiteral("table-tile-other-1")));
    // table-1 would be left over from the old board, t1 would come from the late answer.
    QVERIFY(!app.find(QStringLiteral("table-tile-table-1")) && !app.find(QStringLiteral("table-tile-t1")));
    QCOMPARE(visibleTiles(app), 1);
    // The staff calls above the board follow the store too.
    QTRY_VERIFY(app.find(QStringLiteral("goi-nv-other-1")));
    QVERIFY(!app.find(QStringLiteral("goi-nv-table-5")));
  }

  void theSheetShowsTheSessionsOrders() {
    ScreenFixture app(boardOptions(true));
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("table-tile-table-3")));
    QVERIFY(app.click(QStringLiteral("table-tile-table-3")));
    QTRY_VERIFY(app.find<QLabel>(QStringLiteral("session-subtotal")) &&
                app.find<QLabel>(QStringLiteral("session-subtotal"))->isVisibleTo(app.window.get()));
    QCOMPARE(app.find<QLabel>(QStringLiteral("session-subtotal"))->text(), QStringLiteral("95.000đ"));
    QVERIFY(app.click(QStringLiteral("session-sheet-pay")));
    QTRY_COMPARE(app.location(), QStringLiteral("/sessions/session-3/checkout"));
    QTRY_VERIFY(app.find(QStringLiteral("checkout-totals")) &&
                app.find(QStringLiteral("checkout-totals"))->isVisibleTo(app.window.get()));
    QTRY_VERIFY(app.find<QLabel>(QStringLiteral("checkout-service-fee"))->text() != QStringLiteral("…"));
  }
};

// The open staff calls above the board.
class StaffCallsPanelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void theRowReadsTheCall() {
    ScreenFixture app(boardOptions(true));
    app.standIn.service().state().data()["staff_calls"] =
        json::array({{{"call_id", "c1"},
                      {"store_id", "store-demo"},
                      {"table_id", "t1"},
                      {"table_name", "5"},
                      {"reason", "PAYMENT"},
                      {"called_at", "2025-01-06T09:05:00Z"}},
                     {{"call_id", "c2"}, {"store_id", "store-demo"}, {"table_id", "t2"}, {"reason", "X"}}});
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("goi-nv-t1")));
    // 09:05 UTC reads 16:05 in the row, so the time is shown seven hours ahead of UTC.
    QCOMPARE(labelText(app.find(QStringLiteral("goi-nv-t1")), "text"),
             QStringLiteral("Table 5 is calling · Guest wants to pay · 16:05"));
    // A missing table name becomes a dash, the reason X falls back to needing help, and a missing
    // time leaves nothing after the last separator.
    QCOMPARE(labelText(app.find(QStringLiteral("goi-nv-t2")), "text"),
             QStringLiteral("Table — is calling · Guest needs help · "));
  }

  void handledFailsThenSucceeds() {
    ScreenFixture app(boardOptions(true));
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("goi-nv-xu-ly-table-5")));
    const QString path = QStringLiteral("/stores/store-demo/staff-calls/call-1/handle");
    // The connection is cut without an answer. The row must stay, show the error and let the press
    // be repeated.
    app.standIn.service().queueReplies("POST", path, {Reply::drop()});
    QVERIFY(app.click(QStringLiteral("goi-nv-xu-ly-table-5")));
    QTRY_COMPARE(labelText(app.find(QStringLiteral("goi-nv-table-5")), "error"),
                 QStringLiteral("Couldn't mark as handled. Please try again."));
    QTRY_VERIFY(app.find(QStringLiteral("goi-nv-xu-ly-table-5"))->isEnabled());
    // The call is already gone at the service, which counts as handled, so the row leaves without
    // an error.
    app.standIn.service().queueReplies(
        "POST", path, {Reply::error(404, QStringLiteral("STAFF_CALL_NOT_FOUND"), QStringLiteral("gone"))});
    QVERIFY(app.click(QStringLiteral("goi-nv-xu-ly-table-5")));
    QTRY_VERIFY(!app.find(QStringLiteral("goi-nv-table-5")));
    // That was the last call, and an empty panel hides; it still exists, so it can be found.
    QVERIFY(!app.find(QStringLiteral("staff-calls-panel"))->isVisibleTo(app.window.get()));
  }

  // The board goes while Handled is on its way: the call still leaves the list when the answer
  // comes, and nothing runs on the panel that went.
  void theBoardGoesWhileHandledIsSent() {
    ScreenFixture app(boardOptions(true));
    app.go(QStringLiteral("/tables"));
    QTRY_VERIFY(app.find(QStringLiteral("goi-nv-xu-ly-table-5")));
    const QString path = QStringLiteral("/stores/store-demo/staff-calls/call-1/handle");
    Reply late = Reply::json(json{{"call_id", "call-1"}});
    late.delay = std::chrono::milliseconds(100);
    app.standIn.service().queueReplies("POST", path, {late});
    QPointer<QWidget> panel = app.find(QStringLiteral("staff-calls-panel"));
    QVERIFY(app.click(QStringLiteral("goi-nv-xu-ly-table-5")));
    // Leaves only after the request has reached the service, so the answer is owed when the panel
    // goes.
    QTRY_COMPARE(app.standIn.service().requestsTo("POST", path).size(), 1);
    app.go(QStringLiteral("/home"));
    QTRY_VERIFY(!panel);
    const auto callsOfTable5 = [&app] {
      const platform::AsyncValue<QList<StaffCall>> calls = app.container->read(staffCallsProvider);
      // Gives -1 for a list without a value: the wait for 0 below then can't be met by a list that
      // never loaded.
      if (!calls.hasValue()) return -1;
      return static_cast<int>(std::count_if(calls.value().begin(), calls.value().end(),
                                            [](const StaffCall& call) { return call.tableId == "table-5"; }));
    };
    QTRY_COMPARE(callsOfTable5(), 0);
  }
};

CORVEL_TEST(TablesScreenTest);
CORVEL_TEST(StaffCallsPanelTest);

#include "tst_tables_screen.moc"
