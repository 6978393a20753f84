#include "app/features/shifts/my_shifts_screen.h"
#include "app/features/shifts/my_shifts_week.h"
#include "app/ui/overlay/overlay_host.h"
#include "devservice/routes.h"
#include "tests/support/page_gone.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDate>
#include <QTest>
#include <QUrlQuery>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace my_shifts_test {

// False both for a widget that is not there and for one that is hidden, so a QTRY_VERIFY can poll
// it while a dialog is still being built.
bool isShown(ScreenFixture& app, const QString& key) {
  QWidget* widget = app.find(key);
  return widget && widget->isVisible();
}

// Date and times stay texts, so a test can pass an empty date or a time that does not parse. The
// shift is not declined: rejectedAt is left unset.
ShiftAssignment assignment(const QString& id, const QString& date, const QString& start, const QString& end,
                           const QString& status = QStringLiteral("ASSIGNED")) {
  ShiftAssignment a;
  a.id = id;
  a.shiftName = QStringLiteral("Ca ") + id;
  a.workDate = date;
  a.startTime = start;
  a.endTime = end;
  a.status = status;
  return a;
}

QDateTime when(const QString& text) { return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm")); }

}  // namespace my_shifts_test

using namespace my_shifts_test;

// The week of the my-shifts screen.
class MyShiftsWeekTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void week_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QDate>("selected");  // invalid: none
    QTest::addColumn<QDate>("monday");
    QTest::addColumn<QDate>("shown");
    // 2024-06-02 is a Sunday, 2024-06-03 a Monday.
    QTest::newRow("Sunday") << QDate(2024, 6, 2) << 0 << QDate() << QDate(2024, 5, 27) << QDate(2024, 6, 2);
    QTest::newRow("Monday") << QDate(2024, 6, 3) << 0 << QDate() << QDate(2024, 6, 3) << QDate(2024, 6, 3);
    // The picked 7 June lies outside the week of 10 to 16 June, so that week opens on its Monday.
    QTest::newRow("next week") << QDate(2024, 6, 5) << 1 << QDate(2024, 6, 7) << QDate(2024, 6, 10)
                               << QDate(2024, 6, 10);
    // The pick of 12 June lies outside this week too, but this week holds today, so today is shown
    // in place of the Monday.
    QTest::newRow("back on this week") << QDate(2024, 6, 5) << 0 << QDate(2024, 6, 12) << QDate(2024, 6, 3)
                                       << QDate(2024, 6, 5);
    QTest::newRow("a day picked in the week")
        << QDate(2024, 6, 5) << 0 << QDate(2024, 6, 8) << QDate(2024, 6, 3) << QDate(2024, 6, 8);
  }
  void week() {
    QFETCH(QDate, today);
    QFETCH(int, offset);
    QFETCH(QDate, selected);
    QFETCH(QDate, monday);
    QFETCH(QDate, shown);
    // A Sunday belongs to the week begun six days before, so 2 June gives Monday 27 May; the
    // offset then moves by whole weeks.
    const QDate weekStart = mondayOf(today).addDays(7 * offset);
    QCOMPARE(weekStart, monday);
    const std::optional<QDate> picked = selected.isValid() ? std::optional(selected) : std::nullopt;
    QCOMPARE(shownDayOf(picked, weekStart, offset, today), shown);
  }

  // Given late before early, the day lists them by start. The cancelled shift leaves no empty day
  // behind, so 4 June has no key at all, and a shift without a date is dropped as well.
  void grouping() {
    const QMap<QString, QList<ShiftAssignment>> byDay = groupAssignmentsByDay(
        {assignment("late", "2024-06-03", "14:00", "22:00"), assignment("early", "2024-06-03", "08:00", "12:00"),
         assignment("gone", "2024-06-04", "08:00", "12:00", "CANCELLED"), assignment("nodate", "", "08:00", "12:00")});
    QCOMPARE(byDay.keys(), QStringList{"2024-06-03"});
    QCOMPARE(byDay.value("2024-06-03").at(0).id, QStringLiteral("early"));
    QCOMPARE(byDay.value("2024-06-03").at(1).id, QStringLiteral("late"));
  }

  // The 22:00 to 02:00 shift of 3 June ends on the 4th. Its start belongs to working and its end
  // to past: 01:59 is still working, 02:00 is past. In these rows a shift can be declined just
  // while it is scheduled.
  void cardState_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("declinable");
    const int working = int(ShiftCardState::working);
    const int scheduled = int(ShiftCardState::scheduled);
    const int past = int(ShiftCardState::past);
    QTest::newRow("night before it starts") << "22:00"
                                            << "02:00"
                                            << "2024-06-03 21:59" << scheduled << true;
    QTest::newRow("night at its start") << "22:00"
                                        << "02:00"
                                        << "2024-06-03 22:00" << working << false;
    QTest::newRow("night after midnight") << "22:00"
                                          << "02:00"
                                          << "2024-06-04 01:59" << working << false;
    QTest::newRow("night at its end") << "22:00"
                                      << "02:00"
                                      << "2024-06-04 02:00" << past << false;
    // With times that do not parse the day alone decides: scheduled up to 23:59 on its date, past
    // from midnight on.
    QTest::newRow("unparsable on its day") << "soon"
                                           << "later"
                                           << "2024-06-03 23:59" << scheduled << true;
    QTest::newRow("unparsable the next day") << "soon"
                                             << "later"
                                             << "2024-06-04 00:00" << past << false;
  }
  void cardState() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, now);
    QFETCH(int, state);
    QFETCH(bool, declinable);
    const ShiftAssignment shift = assignment("a", "2024-06-03", start, end);
    QCOMPARE(int(shiftCardStateOf(shift, QDate(2024, 6, 3), when(now))), state);
    QCOMPARE(canDeclineAssignment(shift, QDate(2024, 6, 3), when(now)), declinable);
  }

  // 08:00 is fourteen hours before the start, so the time would allow a decline; what forbids it
  // is the set rejectedAt in the first case and the status in the second.
  void declinedOrCancelledCannotBeDeclined() {
    ShiftAssignment declined = assignment("a", "2024-06-03", "22:00", "02:00");
    declined.rejectedAt = when("2024-06-01 10:00");
    QVERIFY(!canDeclineAssignment(declined, QDate(2024, 6, 3), when("2024-06-03 08:00")));
    const ShiftAssignment cancelled = assignment("b", "2024-06-03", "22:00", "02:00", "CANCELLED");
    QVERIFY(!canDeclineAssignment(cancelled, QDate(2024, 6, 3), when("2024-06-03 08:00")));
  }

  // Each limit belongs to the wider layout: 560 already has two columns and 1400 three.
  void columns_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("559") << 559 << 1;
    QTest::newRow("560") << 560 << 2;
    QTest::newRow("1399") << 1399 << 2;
    QTest::newRow("1400") << 1400 << 3;
  }
  void columns() {
    QFETCH(int, width);
    QFETCH(int, columns);
    QCOMPARE(weekAssignmentColumns(width), columns);
  }

  void weekDayLabels() {
    const AppLocalizations& en = lookupAppLocalizations(QLocale(QLocale::English));
    QVERIFY(weekDayLabel(QDate(2024, 6, 3), QDate(2024, 6, 3), en).startsWith(QStringLiteral("Today · ")));
    QVERIFY(weekDayLabel(QDate(2024, 6, 4), QDate(2024, 6, 3), en).startsWith(QStringLiteral("Tomorrow · ")));
    QVERIFY(weekDayLabel(QDate(2024, 6, 5), QDate(2024, 6, 3), en).endsWith(QStringLiteral(" 05/06")));
  }
};

// The loads of a whole week (Monday to Sunday): the app's own refreshes ask for other ranges, at
// times of their own.
int weekLoadsOf(ScreenFixture& app) {
  int loads = 0;
  for (const auto& request : app.standIn->requestsTo("GET", QStringLiteral("/me/assignments"))) {
    const QDate from = QDate::fromString(request.query.queryItemValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(request.query.queryItemValue(QStringLiteral("to")), Qt::ISODate);
    // Monday is day 1 and Sunday six days on, so 3 to 9 June counts. A request without an end
    // gives an invalid date and is not counted.
    if (from.isValid() && to.isValid() && from.dayOfWeek() == 1 && from.daysTo(to) == 6) ++loads;
  }
  return loads;
}

// Opens the page on the week that holds tomorrow's seeded shift (next week on a Sunday); its card,
// or null when it does not show.
const AssignmentCard* openTomorrowsCard(ScreenFixture& app) {
  const QString key = QStringLiteral("assignment-card-assignment-tomorrow");
  app.go(QStringLiteral("/me/shifts"));
  // Either widget means that the week has loaded; only then does a missing card mean that tomorrow
  // lies in another week.
  if (!QTest::qWaitFor([&app] {
        return app.find(QStringLiteral("week-assignment-list")) || app.find(QStringLiteral("my-shifts-empty"));
      }))
    return nullptr;
  if (!app.find<AssignmentCard>(key) && !app.click(QStringLiteral("week-next"))) return nullptr;
  // Turning the week starts another load, so the card has to be waited for. It is borrowed from
  // the page; callers must not delete it.
  if (!QTest::qWaitFor([&app, &key] { return app.find<AssignmentCard>(key) != nullptr; })) return nullptr;
  return app.find<AssignmentCard>(key);
}

// The screen on the stand-in.
class MyShiftsScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void overnightCardAndDecline() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    const AssignmentCard* card = openTomorrowsCard(app);
    QVERIFY(card);
    QCOMPARE(card->chipLabel(), QStringLiteral("Scheduled"));

    // A failed decline leaves the week as it was.
    const int weekLoads = weekLoadsOf(app);
    app.standIn->queueReplies("POST", QStringLiteral("/me/assignments/assignment-tomorrow/reject"),
                              {Reply::error(500, QStringLiteral("SERVER_ERROR"), QStringLiteral("down"))});
    // The tomorrow card's own button: early in the day today's shift can be declined too.
    QWidget* decline = nullptr;
    // The assignment sits inside the retried condition, so the button is looked up afresh on each
    // try until it is there and visible.
    QTRY_VERIFY((decline = card->findChild<QWidget*>(QStringLiteral("assignment-decline"))) && decline->isVisible());
    QTest::mouseClick(decline, Qt::LeftButton, {}, decline->rect().center());
    app.settle();
    QTRY_VERIFY(isShown(app, QStringLiteral("decline-shift-confirm")));
    QVERIFY(app.click(QStringLiteral("decline-shift-confirm")));
    // The failure mark shows that the reply has come back; requests counted before it could leave
    // out a reload that the decline set off.
    QTRY_VERIFY(app.find(QStringLiteral("result-dialog-failure-mark")));
    const auto rejects = app.standIn->requestsTo("POST", QStringLiteral("/me/assignments/assignment-tomorrow/reject"));
    QCOMPARE(rejects.size(), 1);
    // With no reason typed the key is still sent, with an empty text; at() would throw if it were
    // left out.
    QCOMPARE(rejects.at(0).json().at("reason"), nlohmann::json(""));
    QCOMPARE(weekLoadsOf(app), weekLoads);
  }

  // A decline that went through reloads the week with its cards kept on screen until the new
  // week lands.
  void aDeclineKeepsTheWeekShownWhileItReloads() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    const AssignmentCard* card = openTomorrowsCard(app);
    QVERIFY(card);
    QWidget* decline = nullptr;
    QTRY_VERIFY((decline = card->findChild<QWidget*>(QStringLiteral("assignment-decline"))) && decline->isVisible());
    app.settle();
    // Held from here on, so that the reload after the decline stays open while the screen is
    // looked at. Held before the page was open, it would catch the page's first load instead.
    test::HeldRoute reload(app.standIn.service(), "GET", QStringLiteral("/me/assignments"));
    QTest::mouseClick(decline, Qt::LeftButton, {}, decline->rect().center());
    QTRY_VERIFY(isShown(app, QStringLiteral("decline-shift-confirm")));
    QVERIFY(app.click(QStringLiteral("decline-shift-confirm")));
    // Waiting for the request proves that the reload has begun; without it the card could be
    // visible just because nothing had happened yet.
    QVERIFY(reload.waitForRequest());
    app.settle();
    QVERIFY(isShown(app, QStringLiteral("assignment-card-assignment-tomorrow")));
    // The empty list is a week without the shift. The card goes only after this release, so it is
    // the new reply that removes it.
    reload.release(Reply::json(nlohmann::json::array()));
    QTRY_VERIFY(!app.find(QStringLiteral("assignment-card-assignment-tomorrow")));
  }

  void requestLeaveReplacesTheLocation() {
    ScreenFixture app;
    app.go(QStringLiteral("/me/shifts"));
    QTRY_VERIFY(isShown(app, QStringLiteral("my-shifts-request-leave")));
    QVERIFY(app.click(QStringLiteral("my-shifts-request-leave")));
    QTRY_COMPARE(app.location(), QStringLiteral("/me/leave"));
  }
};

CORVEL_TEST(MyShiftsWeekTest);
CORVEL_TEST(MyShiftsScreenTest);

#include "tst_my_shifts.moc"
