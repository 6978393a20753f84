#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/features/account/workplace_header.h"
#include "app/features/shifts/next_shifts_provider.h"
#include "app/ui/elided_label.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QPushButton>
#include <QTest>

using namespace corvel;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace {

// The text rows are worked out from this moment, 10:00 on 16 December 2026, so their expected
// words do not depend on the day the test runs.
const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));

// The store's name follows from its id, and an id other than "store-demo-2" gets the café's name.
// The end is four hours after the start, so a shift from 08:00 runs until 12:00. The two flags are
// set as given and are not derived from the times.
NextShift shiftAt(const QString& storeId, const QDateTime& start, bool inProgress, bool current) {
  NextShift shift;
  shift.storeId = storeId;
  shift.storeName = storeId == QLatin1String("store-demo-2") ? QStringLiteral("Corvel Demo Bistro")
                                                             : QStringLiteral("Corvel Demo Café");
  shift.shiftName = QStringLiteral("Ca sáng");
  shift.startsAt = start;
  shift.endsAt = start.addSecs(4 * 3600);
  shift.inProgress = inProgress;
  shift.isCurrentWorkplace = current;
  return shift;
}

}  // namespace

class WorkplaceHeaderTest : public QObject {
  Q_OBJECT

  QString rowText(ScreenFixture& app, const QString& key) {
    // A missing label gives an empty text, so a comparison with the expected words fails instead
    // of following a null pointer.
    auto* label = app.find<ElidedLabel>(key + QStringLiteral("-text"));
    return label ? label->text() : QString();
  }

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void nextShiftLines_data() {
    QTest::addColumn<QList<NextShift>>("shifts");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<QString>("en");
    QTest::addColumn<bool>("target");
    // Two hours before the fixed 10:00 is 08:00 the same day, which makes the shift end at 12:00,
    // the time named in the rows for a shift in progress.
    const QDateTime today8 = now.addSecs(-2 * 3600);
    const QDateTime tomorrow8(now.date().addDays(1), QTime(8, 0));
    QTest::newRow("none") << QList<NextShift>{} << "Chưa có ca sắp tới"
                          << "No upcoming shifts" << false;
    QTest::newRow("later today here") << QList<NextShift>{shiftAt("store-demo", now.addSecs(3600), false, true)}
                                      << "Ca tiếp theo: Ca sáng · 11:00 hôm nay"
                                      << "Next shift: Ca sáng · 11:00 today" << false;
    QTest::newRow("tomorrow here") << QList<NextShift>{shiftAt("store-demo", tomorrow8, false, true)}
                                   << "Ca tiếp theo: Ca sáng · 08:00 ngày mai"
                                   << "Next shift: Ca sáng · 08:00 tomorrow" << false;
    // Two days after 17 December is the 19th, beyond tomorrow, so the line shows a date. The
    // second shift starts earlier, at the other store, yet the line still describes the first.
    QTest::newRow("three days ahead") << QList<NextShift>{shiftAt("store-demo", tomorrow8.addDays(2), false, true),
                                                          shiftAt("store-demo-2", tomorrow8, false, false)}
                                      << "Ca tiếp theo: Ca sáng · 08:00 19/12"
                                      << "Next shift: Ca sáng · 08:00 19/12" << false;
    // Three days back from 17 December is the 14th. A start in the past that is not in progress is
    // written as a date, as a distant one is.
    QTest::newRow("a past date") << QList<NextShift>{shiftAt("store-demo", tomorrow8.addDays(-3), false, true)}
                                 << "Ca tiếp theo: Ca sáng · 08:00 14/12"
                                 << "Next shift: Ca sáng · 08:00 14/12" << false;
    QTest::newRow("in progress here") << QList<NextShift>{shiftAt("store-demo", today8, true, true)}
                                      << "Ca sáng đang diễn ra · đến 12:00"
                                      << "Ca sáng in progress · until 12:00" << false;
    // The one row with a target: the shift is running and belongs to another store, so the line
    // names that store and offers a switch to it.
    QTest::newRow("in progress elsewhere") << QList<NextShift>{shiftAt("store-demo-2", today8, true, false)}
                                           << "Ca sáng đang diễn ra · đến 12:00 · ở Corvel Demo Bistro"
                                           << "Ca sáng in progress · until 12:00 · at Corvel Demo Bistro" << true;
  }
  void nextShiftLines() {
    QFETCH(QList<NextShift>, shifts);
    QFETCH(QString, vi);
    QFETCH(QString, en);
    QFETCH(bool, target);
    const NextShiftLine inVi = nextShiftLine(AppLocalizationsVi(), shifts, now);
    QCOMPARE(inVi.text, vi);
    QCOMPARE(nextShiftLine(AppLocalizationsEn(), shifts, now).text, en);
    QCOMPARE(inVi.target.has_value(), target);
    // Guarded because the target is empty in the other rows, and in the "none" row the list has no
    // first element either.
    if (target) QCOMPARE(inVi.target->storeId, shifts.first().storeId);
  }

  // The dashboard's header with the next shift at the other store: its button switches there, and
  // stays disabled while any switch runs.
  void theButtonSwitchesToTheShiftsStore() {
    // The app is not given the fixed time above, so this start is taken from the real clock: one
    // hour ago, with three hours still to run.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    ScreenOptions options;
    options.locale = QLocale(QLocale::English);
    // The override travels in the options, because the provider has to be replaced before the
    // fixture builds its container.
    options.overrides.push_back(
        nextShiftsProvider.overrideWithValue(QList<NextShift>{shiftAt("store-demo-2", start, true, false)}));
    ScreenFixture app(options);
    Staff staff = *app.staff();
    // The spaces around the name are deliberate; the row below must show it trimmed.
    staff.storeName = QStringLiteral(" Corvel Demo Café ");
    corvel::test::setSignedInState(*app.container, staff, corvel::test::everyPermission);
    app.go(QStringLiteral("/home"));
    QTRY_VERIFY(app.find<QPushButton>(QStringLiteral("chuyen-sang-cho-lam-cua-ca")));
    auto* button = app.find<QPushButton>(QStringLiteral("chuyen-sang-cho-lam-cua-ca"));
    QCOMPARE(rowText(app, QStringLiteral("dong-cho-lam")), QStringLiteral("Working at Corvel Demo Café"));
    // Just the ending is compared, since the hour in the middle of the line depends on when the
    // test runs.
    QVERIFY(rowText(app, QStringLiteral("dong-ca-toi")).endsWith(QStringLiteral(" · at Corvel Demo Bistro")));
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Switch to Corvel Demo Bistro"));
    QVERIFY(button->isEnabled());

    // A switch started elsewhere: the button waits for it.
    const std::shared_ptr<SessionController> controller = app.container->read(sessionControllerProvider);
    // The task starts with the call and is kept unfinished here, so the next line sees the button
    // while a switch is running. runTask then brings it to its end, and the button must be usable
    // again.
    auto elsewhere = controller->switchWorkplace(QStringLiteral("staff-demo"));
    QVERIFY(!button->isEnabled());
    corvel::test::runTask(std::move(elsewhere));
    QVERIFY(button->isEnabled());

    QVERIFY(app.click(QStringLiteral("chuyen-sang-cho-lam-cua-ca")));
    QTRY_COMPARE(app.container->read(currentStaffProvider).staff->id, QStringLiteral("staff-demo-2"));
    QTRY_VERIFY(!controller->workplaceChangeRunning());
    // Two in all: one from the switch started directly on the controller and one from the click.
    QCOMPARE(app.standIn->requestsTo("POST", "/auth/switch-workplace").size(), 2);
    QTRY_COMPARE(app.location(), QStringLiteral("/home"));
    QTRY_COMPARE(rowText(app, QStringLiteral("dong-cho-lam")), QStringLiteral("Working at Corvel Demo Bistro"));
  }

  void noUpcomingShiftsShowsNoButton() {
    ScreenOptions options;
    options.locale = QLocale(QLocale::English);
    options.overrides.push_back(nextShiftsProvider.overrideWithValue(QList<NextShift>{}));
    ScreenFixture app(options);
    app.go(QStringLiteral("/home"));
    QTRY_COMPARE(rowText(app, QStringLiteral("dong-ca-toi")), QStringLiteral("No upcoming shifts"));
    // The seed's staff entry carries no store name: no "Working at" row, and no gap above the next.
    QVERIFY(app.find(QStringLiteral("dong-cho-lam"))->isHidden());
    QCOMPARE(app.find(QStringLiteral("dong-ca-toi"))->contentsMargins().top(), 0);
    auto* button = app.find<QPushButton>(QStringLiteral("chuyen-sang-cho-lam-cua-ca"));
    // The pointer is tested first: the button must have been created and then hidden, not left
    // out.
    QVERIFY(button && button->isHidden());
  }
};

CORVEL_TEST(WorkplaceHeaderTest);
#include "tst_workplace_header.moc"
