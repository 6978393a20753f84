#include "app/auth/session_state.h"
#include "app/core/format/date_format.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/attendance_repository.h"
#include "app/features/home/home_date_line.h"
#include "app/features/home/home_greeting_header.h"
#include "app/features/home/home_role_tiles.h"
#include "app/features/home/home_screen.h"
#include "app/features/home/home_section_title.h"
#include "app/features/home/home_today_stats.h"
#include "app/features/home/kitchen_shortcut_button.h"
#include "app/features/performance/performance_providers.h"
#include "app/features/performance/review_repository.h"
#include "app/features/shifts/shift_repository.h"
#include "app/features/shifts/shifts_providers.h"
#include "app/ui/elided_label.h"
#include "platform/async/clock.h"
#include "platform/async/completer.h"
#include "platform/async/spawn.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace {

// Serves the assignments a test puts in and records what was asked. The test keeps its own shared
// pointer beside the one given to the provider, so it can read asked after the page has loaded.
class FakeShiftRepository final : public ShiftRepository {
 public:
  QList<ShiftAssignment> assignments;
  // The from and to dates of the calls, in call order; to is empty when the caller left it open.
  QList<std::pair<QString, std::optional<QString>>> asked;

  QCoro::Task<QList<ShiftAssignment>> fetchAssignments(QString from, std::optional<QString> to) override {
    asked.push_back({from, to});
    // Returns a copy, so the fake still has its list if the page asks again.
    co_return QList<ShiftAssignment>(assignments);
  }
  // With no next shift on offer, a shift named on the page has to come from fetchAssignments.
  QCoro::Task<QList<NextShift>> fetchNextShifts() override { co_return QList<NextShift>{}; }
  QCoro::Task<ShiftAssignment> rejectAssignment(QString, QString) override { co_return ShiftAssignment{}; }
};

class FakeReviewRepository final : public ReviewRepository {
 public:
  QList<Review> reviews;
  QCoro::Task<QList<Review>> fetchReviews() override { co_return QList<Review>(reviews); }
};

// Splits attendance the way the page reads it: the status holds the record still open, the history
// holds the finished ones. The clocking and claim calls complete at once with default results,
// since the tests here set up attendance directly through the fields.
class FakeAttendanceRepository final : public AttendanceRepository {
 public:
  AttendanceStatus status;
  QList<AttendanceRecord> history;
  QStringList historyRanges;

  QCoro::Task<AttendanceStatus> fetchStatus() override { co_return AttendanceStatus(status); }
  QCoro::Task<QList<AttendanceRecord>> fetchHistory(QString from, QString to) override {
    // Joined as "from|to", so a test can look for a whole range with one string.
    historyRanges.push_back(from + QLatin1Char('|') + to);
    co_return QList<AttendanceRecord>(history);
  }
  QCoro::Task<ClockRecord> clockIn(LocationResult) override { co_return ClockRecord{}; }
  QCoro::Task<ClockRecord> clockOut() override { co_return ClockRecord{}; }
  QCoro::Task<void> sendPresence() override { co_return; }
  QCoro::Task<void> submitClockOutClaim(QString, QDateTime, QString) override { co_return; }
};

// Stays suspended until the test sets a value on the completer. The completer is taken by value,
// so the suspended coroutine holds its own copy and does not depend on the caller's variable.
QCoro::Task<AttendanceStatus> heldStatus(platform::Completer<AttendanceStatus> release) {
  co_return co_await release.wait();
}

// Turns the end of a task into a flag that a test can poll. The flag is shared, so it stays alive
// for the coroutine even if the test function returns first.
QCoro::Task<> markDone(QCoro::Task<> task, std::shared_ptr<bool> done) {
  co_await std::move(task);
  *done = true;
}

// Uses the real current date and a chosen local time, so records made with it belong to the same
// day as the manual clocks set with it.
QDateTime todayAt(int hour, int minute) { return QDateTime(QDate::currentDate(), QTime(hour, minute)); }

// Strips the common prefix from the object names, so "home-role-tile-orders" becomes "orders". The
// order of the tiles is kept, so comparing the lists checks their order too.
QStringList tileKeys(HomeRoleTiles* tiles) {
  QStringList keys;
  for (HomeRoleTile* tile : tiles->tiles()) keys << tile->objectName().mid(QStringLiteral("home-role-tile-").size());
  return keys;
}

// False both for a widget that does not exist and for one that is hidden, itself or through a
// hidden parent, so callers need not know which way a layout leaves a part out.
bool shown(ScreenFixture& app, const char* key) {
  QWidget* widget = app.find(QString::fromLatin1(key));
  return widget && widget->isVisible();
}

HomeStatTile* statTile(ScreenFixture& app, const char* key) { return app.find<HomeStatTile>(QString::fromLatin1(key)); }

}  // namespace

// The dashboard on the shared fixture: the stand-in's demo data, or the test's own repositories.
class HomeScreenTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void tilesFollowThePermissions_data() {
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QStringList>("tiles");
    // The second row expects the flag without the kitchen permission, so the shortcut's mark is
    // not tied to having the kitchen tile.
    QTest::addColumn<bool>("kitchenFlagged");
    QTest::newRow("none") << QStringList{} << QStringList{} << false;
    // The permissions are given in the opposite order to the expected tiles: the page's order
    // decides, not the set's.
    QTest::newRow("orders and stock, in the page's order")
        << QStringList{"inventory", "orders"} << QStringList{"orders", "inventory"} << true;
    // "menu" is a fifth permission with no tile of its own, so five permissions give four tiles.
    QTest::newRow("all four") << QStringList{"tables", "kitchen", "inventory", "orders", "menu"}
                              << QStringList{"orders", "kitchen", "tables", "inventory"} << true;
  }
  void tilesFollowThePermissions() {
    QFETCH(QStringList, permissions);
    QFETCH(QStringList, tiles);
    QFETCH(bool, kitchenFlagged);
    ScreenFixture app(ScreenOptions{.permissions = PermissionSet(permissions.begin(), permissions.end()),
                                    .size = QSize(390, 800),
                                    .locale = QLocale(QLocale::English)});
    QCOMPARE(app.topPageKey(), QStringLiteral("home-screen"));
    auto* grid = app.find<HomeRoleTiles>(QStringLiteral("home-role-tiles"));
    QVERIFY(grid);
    QCOMPARE(tileKeys(grid), tiles);
    // Without tiles the grid still exists, but must take no height, or it would leave a gap below
    // the title.
    if (tiles.isEmpty()) QCOMPARE(grid->height(), 0);
    // The title stays on narrow pages, with or without tiles.
    QVERIFY(shown(app, "home-title-work"));
    QCOMPARE(app.find<HomeSectionTitle>(QStringLiteral("home-title-work"))->text(),
             QStringLiteral("Work in this shift"));
    auto* kitchen = app.find<KitchenShortcutButton>(QStringLiteral("home-kitchen-shortcut"));
    // Polled because the flag can depend on data that arrives after the page is up.
    QTRY_COMPARE(kitchen->isFlagged(), kitchenFlagged);
  }

  // The stand-in's demo store has six tables, two of them occupied, and orders waiting.
  void tilesCountTheStoresDataAndOpenTheirPages() {
    ScreenFixture app(ScreenOptions{.size = QSize(390, 800), .locale = QLocale(QLocale::English)});
    auto* tables = app.find<HomeRoleTile>(QStringLiteral("home-role-tile-tables"));
    // Free tables over the total: 6 - 2 = 4. Polled, since the count needs the tables to have
    // loaded.
    QTRY_COMPARE(tables->subtitle(), QStringLiteral("4/6 tables free"));
    QCOMPARE(tables->title(), QStringLiteral("Table map"));
    auto* orders = app.find<HomeRoleTile>(QStringLiteral("home-role-tile-orders"));
    QTRY_VERIFY(orders->badgeCount() > 0);
    // Compared with the badge and not with a fixed number, so the demo store may change how many
    // orders wait; what must hold is that badge and subtitle agree.
    QCOMPARE(orders->subtitle(), QString::number(orders->badgeCount()) + QStringLiteral(" new orders"));
    QVERIFY(app.click(QStringLiteral("home-role-tile-tables")));
    QCOMPARE(app.location(), QStringLiteral("/tables"));
    // The tile's click has left the home page, so it must be opened again before the shortcut can
    // be clicked.
    app.go(QStringLiteral("/home"));
    QVERIFY(app.click(QStringLiteral("home-kitchen-shortcut")));
    QCOMPARE(app.location(), QStringLiteral("/kitchen"));
  }

  // Wide by the page's own width: at 1280 the side menu leaves the page 1020 px.
  void theLayoutFollowsThePagesWidth_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("wide");
    QTest::newRow("phone") << 390 << false;
    QTest::newRow("tablet") << 800 << false;
    // The page is 1020 px here, 4 short of the limit, although the window itself is well above it.
    // This row fails if the window's width is used by mistake.
    QTest::newRow("desktop, page under 1024") << 1280 << false;
    // With the same 260 px menu, 1600 leaves the page 1340 px.
    QTest::newRow("desktop, page from 1024") << 1600 << true;
  }
  void theLayoutFollowsThePagesWidth() {
    QFETCH(int, windowWidth);
    QFETCH(bool, wide);
    ScreenFixture app(ScreenOptions{.size = QSize(windowWidth, 900), .locale = QLocale(QLocale::English)});
    auto* screen = app.find<HomeScreen>(QStringLiteral("home-screen"));
    QCOMPARE(screen->isWideLayout(), wide);
    const QString name = app.staff()->fullName;
    // An empty name would let the text comparisons below pass without showing that the name
    // reached the page.
    QVERIFY(!name.isEmpty());
    // The greeting and the wide title replace each other, and the work title goes with the
    // greeting; today's title and the date line stay in both layouts.
    QCOMPARE(shown(app, "home-greeting-header"), !wide);
    QCOMPARE(shown(app, "home-wide-title"), wide);
    QCOMPARE(shown(app, "home-title-work"), !wide);
    QVERIFY(shown(app, "home-title-today"));
    QVERIFY(shown(app, "home-date-line"));
    if (wide) {
      QCOMPARE(app.find<ElidedLabel>(QStringLiteral("home-wide-title"))->text(), QStringLiteral("Shift — ") + name);
      // The tiles stand in the right-hand column, beside today's numbers.
      QVERIFY(app.find(QStringLiteral("home-role-tiles"))->x() > app.find(QStringLiteral("home-today-stats"))->x());
    } else {
      QCOMPARE(app.find<ElidedLabel>(QStringLiteral("home-greeting-name"))->text(), name);
    }
  }

  void crossingTheBreakpointRearrangesTheSameWidgets() {
    ScreenFixture app(ScreenOptions{.size = QSize(1600, 900)});
    auto* screen = app.find<HomeScreen>(QStringLiteral("home-screen"));
    QVERIFY(screen->isWideLayout());
    // These pointers are kept to compare identity after the resizes: the page must move its
    // widgets between layouts, not build new ones, or their state would be lost.
    QWidget* stats = app.find(QStringLiteral("home-today-stats"));
    // The tile sits inside the grid, so its own y is relative to another parent than the
    // statistics'. The height check below maps both to the screen first.
    QWidget* tile = app.find(QStringLiteral("home-role-tile-orders"));
    app.resize(QSize(1280, 900));
    // Not polled: the new layout has to be in place when resize returns.
    QVERIFY(!screen->isWideLayout());
    QCOMPARE(app.find(QStringLiteral("home-today-stats")), stats);
    QCOMPARE(app.find(QStringLiteral("home-role-tile-orders")), tile);
    QVERIFY(shown(app, "home-greeting-header"));
    // Narrow: the tiles above today's numbers.
    QVERIFY(tile->mapTo(screen, QPoint()).y() < stats->mapTo(screen, QPoint()).y());
    app.resize(QSize(1600, 900));
    QVERIFY(screen->isWideLayout());
    QVERIFY(!shown(app, "home-greeting-header"));
    // A change of values updates the tiles in place.
    app.container->notifier(permissionsProvider).set({"orders", "tables"});
    // Lets the changed permissions reach the widgets before they are compared. The orders tile
    // must then be the very same object, even though the tiles around it may have changed.
    app.settle();
    QCOMPARE(tileKeys(app.find<HomeRoleTiles>(QStringLiteral("home-role-tiles"))), (QStringList{"orders", "tables"}));
    QCOMPARE(app.find(QStringLiteral("home-role-tile-orders")), tile);
    QCOMPARE(app.find(QStringLiteral("home-today-stats")), stats);
  }

  // A night shift from 22:00 yesterday to 06:00 is today's shift at 01:00.
  void theDateLineShowsTheRunningNightShift() {
    const QDateTime now = todayAt(1, 0);
    // Both the clock and its scope stand before the fixture, so they are in force while the page
    // is built and are destroyed after it.
    platform::ManualClock clock(now);
    platform::ScopedAppClock scoped(clock);
    auto shifts = std::make_shared<FakeShiftRepository>();
    ShiftAssignment night;
    night.id = QStringLiteral("night");
    night.shiftName = QStringLiteral("Ca đêm");
    // The work date is the day the shift begins, yesterday. A query for today alone would miss it.
    night.workDate = formatIsoDate(now.addDays(-1));
    night.startTime = QStringLiteral("22:00");
    // An end earlier than the start means that the shift runs past midnight: 22:00 to 06:00 covers
    // 01:00 on the following day.
    night.endTime = QStringLiteral("06:00");
    night.status = QStringLiteral("ASSIGNED");
    shifts->assignments = {night};
    ScreenFixture app(ScreenOptions{
        .size = QSize(390, 800),
        .locale = QLocale(QLocale::English),
        .overrides = {shiftRepositoryProvider.overrideWithValue(std::shared_ptr<ShiftRepository>(shifts))}});
    auto* line = app.find<HomeDateLine>(QStringLiteral("home-date-line"));
    // Built from the same clock value as the page's, so the expected weekday and date are right on
    // whatever day the test runs.
    const QString date = weekdayName(AppLocalizationsEn(), now.date().dayOfWeek()) + QStringLiteral(", ") +
                         now.toString(QStringLiteral("dd/MM/yyyy"));
    QTRY_COMPARE(line->text(), date + QStringLiteral(" · Ca đêm in progress"));
    // The page has to ask from yesterday to today, or the running night shift would never be
    // returned.
    QVERIFY(shifts->asked.contains(std::pair(formatIsoDate(now.addDays(-1)), std::optional(formatIsoDate(now)))));
    QCOMPARE(app.find<HomeGreetingHeader>(QStringLiteral("home-greeting-header"))->greetingText(),
             QStringLiteral("Good morning,"));
  }

  void theRatingIsTheMeanOfTheScoresAboveZero_data() {
    QTest::addColumn<QList<double>>("scores");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<bool>("starred");
    QTest::newRow("no reviews") << QList<double>{} << "—"
                                << "—" << false;
    // Zeros count as no score, so a list of nothing but zeros shows the dash without a star, just
    // like an empty list.
    QTest::newRow("only zeros") << QList<double>{0, 0} << "—"
                                << "—" << false;
    QTest::newRow("four and five") << QList<double>{4, 5} << "4.5"
                                   << "4,5" << true;
    // The zero drops out of the divisor as well: 3 / 1 = 3.0, where a plain mean of both would
    // give 1.5.
    QTest::newRow("zeros left out") << QList<double>{0, 3} << "3.0"
                                    << "3,0" << true;
  }
  void theRatingIsTheMeanOfTheScoresAboveZero() {
    QFETCH(QList<double>, scores);
    QFETCH(QString, en);
    QFETCH(QString, vi);
    QFETCH(bool, starred);
    auto reviews = std::make_shared<FakeReviewRepository>();
    for (double score : scores) {
      Review review;
      review.overall = score;
      reviews->reviews.push_back(review);
    }
    ScreenFixture app(ScreenOptions{
        .locale = QLocale(QLocale::English),
        .overrides = {reviewRepositoryProvider.overrideWithValue(std::shared_ptr<ReviewRepository>(reviews))}});
    HomeStatTile* rating = statTile(app, "home-stat-rating");
    QTRY_COMPARE(rating->value(), en);
    QCOMPARE(rating->isStarred(), starred);
    QCOMPARE(rating->label(), QStringLiteral("rating"));
    setLocalizationScope(app.window.get(), QLocale(QLocale::Vietnamese));
    // The decimal sign belongs to the locale, so the value must be formatted again along with the
    // label, without another load.
    QCOMPARE(rating->value(), vi);
    QCOMPARE(rating->label(), QStringLiteral("đánh giá"));
  }

  // Clocked in at 08:00 after a closed record of 120 minutes; at 10:30 that is 4h30. Today's
  // orders come from the stand-in.
  void todaysNumbersShowTheTimeWorkedAndTheOrders() {
    platform::ManualClock clock(todayAt(10, 30));
    platform::ScopedAppClock scoped(clock);
    auto attendance = std::make_shared<FakeAttendanceRepository>();
    attendance->status.onShift = true;
    // The open record contributes the time up to the clock: 10:30 - 8:00 = 150 minutes. With the
    // 120 from the closed record that makes 270, shown as 4h30.
    attendance->status.openRecord = ClockRecord{.id = QStringLiteral("open"), .clockInAt = todayAt(8, 0)};
    AttendanceRecord closed;
    closed.id = QStringLiteral("closed");
    closed.clockOutAt = todayAt(7, 0);
    // The closed record has no clock-in time set; its minutes are what counts.
    closed.minutesWorked = 120;
    attendance->history = {closed};
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English),
                                    .overrides = {attendanceRepositoryProvider.overrideWithValue(
                                        std::shared_ptr<AttendanceRepository>(attendance))}});
    HomeStatTile* worked = statTile(app, "home-stat-worked");
    QTRY_COMPARE(worked->value(), QStringLiteral("4h30"));
    QCOMPARE(worked->label(), QStringLiteral("worked"));
    const QString today = formatIsoDate(todayAt(10, 30));
    QVERIFY(attendance->historyRanges.contains(today + QLatin1Char('|') + today));
    HomeStatTile* orders = statTile(app, "home-stat-orders");
    // The dash stands until the orders have loaded, so waiting for it to go separates "not loaded"
    // from a count of 0.
    QTRY_VERIFY(orders->value() != QStringLiteral("—"));
    bool isNumber = false;
    // toInt fills isNumber in the left operand, which && finishes before it reads the right one. A
    // text that is no number gives 0 and would pass the first half alone.
    QVERIFY(orders->value().toInt(&isNumber) >= 0 && isNumber);
    QCOMPARE(orders->label(), QStringLiteral("orders handled"));
  }

  // The pull's extra step ends only when the attendance status has loaded again.
  void thePullEndsWhenTheAttendanceStatusHasLoaded() {
    platform::Completer<AttendanceStatus> release;
    // The lambda is not a coroutine itself: it passes the completer on to heldStatus, whose frame
    // keeps a copy for as long as the load is pending.
    platform::ProviderContainer container(
        {attendanceStatusProvider.overrideWith([release](platform::Ref) { return heldStatus(release); })});
    auto done = std::make_shared<bool>(false);
    // Spawned and not awaited, because the test must go on to check the waiting state and then
    // release it.
    platform::spawn(markDone(awaitAttendanceStatusReload(&container), done), QStringLiteral("[test] "));
    // Gives the task several turns of the event loop. Without them the flag could be false merely
    // because nothing had run yet.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QVERIFY(!*done);
    // Resumes heldStatus, which completes the provider's load and with it the awaited reload.
    release.setValue(AttendanceStatus{.onShift = true});
    QTRY_VERIFY(*done);
    QVERIFY(container.read(attendanceStatusProvider).value().onShift);
  }

  void aChangeOfLanguageRetranslatesThePage() {
    ScreenFixture app(ScreenOptions{.size = QSize(390, 800), .locale = QLocale(QLocale::English)});
    auto* tables = app.find<HomeRoleTile>(QStringLiteral("home-role-tile-tables"));
    // Waits for the count in the first language, so that the change below has loaded data to
    // translate; the same 4/6 must reappear in Vietnamese at once.
    QTRY_COMPARE(tables->subtitle(), QStringLiteral("4/6 tables free"));
    setLocalizationScope(app.window.get(), QLocale(QLocale::Vietnamese));
    QCOMPARE(app.find<HomeSectionTitle>(QStringLiteral("home-title-work"))->text(), QStringLiteral("Việc trong ca"));
    QCOMPARE(app.find<HomeSectionTitle>(QStringLiteral("home-title-today"))->text(), QStringLiteral("Hôm nay"));
    QCOMPARE(tables->title(), QStringLiteral("Sơ đồ bàn"));
    QCOMPARE(tables->subtitle(), QStringLiteral("4/6 bàn trống"));
    QCOMPARE(statTile(app, "home-stat-worked")->label(), QStringLiteral("đã làm"));
  }
};

CORVEL_TEST(HomeScreenTest);
#include "tst_home_screen.moc"
