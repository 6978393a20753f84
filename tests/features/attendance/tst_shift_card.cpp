#include "app/auth/auth_providers.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_init.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/elapsed_digits.h"
#include "app/features/attendance/home_summary.h"
#include "app/features/attendance/on_shift_banner.h"
#include "app/features/attendance/shift_action_button.h"
#include "app/features/attendance/shift_progress_bar.h"
#include "app/features/attendance/shift_status_card.h"
#include "app/features/attendance/today_shift_line.h"
#include "app/features/shifts/home_today_shift_provider.h"
#include "app/features/shifts/upcoming_assignments_provider.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/elided_label.h"
#include "app/ui/progress_ring.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <memory>
#include <stdexcept>

using namespace corvel;

namespace shift_card_test {

using TodayShift = platform::AsyncValue<std::optional<ShiftAssignment>>;
using Upcoming = platform::AsyncValue<QList<ShiftAssignment>>;

// The name doubles as the id. The times stay raw strings, so a row can pass seconds or text that
// is no time at all.
ShiftAssignment assignment(const QString& name, const QString& date, const QString& start, const QString& end) {
  ShiftAssignment a;
  a.id = name;
  a.shiftName = name;
  a.workDate = date;
  a.startTime = start;
  a.endTime = end;
  a.status = QStringLiteral("ASSIGNED");
  return a;
}

// Day 10 is "today" throughout; 9 and 11 serve for shifts that cross midnight.
QDateTime at(int day, int hour, int minute = 0) { return QDateTime(QDate(2024, 5, day), QTime(hour, minute)); }

// The card and the banner in a window of the app, on virtual time from 10 May 2024 09:00, with the
// status, today's shift and the counts the test gives (a status left out comes from the stand-in).
struct CardRig {
  // Everything is collected in the options first, because the overrides have to be in place when
  // the fixture builds its container and window. That is why the fixture is held by pointer and
  // created last.
  CardRig(std::optional<AttendanceStatus> status, std::optional<ShiftAssignment> today) : time(at(10, 9)), clock(time) {
    test::ScreenOptions options;
    options.locale = QLocale(QLocale::English);
    options.overrides = {sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&time)),
                         homeTodayShiftProvider.overrideWithValue(today),
                         upcomingAssignmentsProvider.overrideWithValue(QList<ShiftAssignment>{}),
                         homeSummaryProvider.overrideWithValue(HomeSummary{.pendingOrders = 3, .unpaidOrders = 2})};
    if (status) options.overrides.push_back(attendanceStatusProvider.overrideWithValue(*status));
    app = std::make_unique<test::ScreenFixture>(std::move(options));
  }

  // Places a view over the router's pages.
  template <typename View>
  View* place(View* view, int width = 420) {
    // The test chooses the width; the height comes from the view's own size hint.
    view->setGeometry(0, 0, width, view->sizeHint().height());
    view->show();
    view->raise();
    app->settle();
    return view;
  }
  ShiftStatusCard* card() { return place(new ShiftStatusCard(app->window.get())); }
  // Gives an empty string for a label that is missing or hidden, so an empty expectation means
  // "not shown". isVisibleTo asks about the label relative to the view, whatever the state of the
  // window.
  QString text(QWidget* view, const char* key) {
    auto* label = view->findChild<ElidedLabel*>(QString::fromLatin1(key));
    return label && label->isVisibleTo(view) ? label->text() : QString();
  }
  // Follows the same rule as text(): hidden or missing digits read as empty.
  QString elapsed(QWidget* view) {
    auto* digits = view->findChild<ElapsedDigits*>();
    return digits && digits->isVisibleTo(view) ? digits->text() : QString();
  }

  // The order of the three members matters. The app holds a pointer to the scheduler through its
  // overrides, and members are destroyed in reverse, so the app goes first and the scheduler last.
  platform::VirtualScheduler time;
  platform::ScopedAppClock clock;
  std::unique_ptr<test::ScreenFixture> app;
};

// With no time given the status is still on shift and has an open record, only without a clock-in;
// the card has to cope with that.
AttendanceStatus onShiftSince(std::optional<QDateTime> clockInAt) {
  AttendanceStatus status;
  status.onShift = true;
  status.openRecord = ClockRecord{.id = QStringLiteral("r1"), .clockInAt = clockInAt};
  return status;
}

}  // namespace shift_card_test

// These declarations let the types be used as test data columns and must stand outside any
// namespace.
Q_DECLARE_METATYPE(shift_card_test::TodayShift)
Q_DECLARE_METATYPE(shift_card_test::Upcoming)
Q_DECLARE_METATYPE(std::optional<corvel::ShiftAssignment>)
Q_DECLARE_METATYPE(std::optional<corvel::AttendanceStatus>)

using namespace shift_card_test;

// What the shift card says about today's shift and how far it has gone.
class ShiftCardTextsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The rows are judged at 01:00 on 10 May, the time todayLine() passes. At that hour the early
  // shift, ending 00:30, is over, while last night's, ending 06:00, is still running.
  void todayLine_data() {
    QTest::addColumn<TodayShift>("today");
    QTest::addColumn<Upcoming>("upcoming");
    QTest::addColumn<QString>("text");
    const ShiftAssignment morning = assignment("Morning", "2024-05-10", "08:00", "12:00");
    const ShiftAssignment evening = assignment("Evening", "2024-05-10", "17:00", "22:00");
    const ShiftAssignment early = assignment("Early", "2024-05-10", "00:00", "00:30");
    const ShiftAssignment night = assignment("Night", "2024-05-09", "22:00", "06:00");
    const auto none = TodayShift::data(std::nullopt);
    // The start keeps its seconds in the result, so the line shows the assignment's strings as
    // they are and does not reformat them.
    QTest::newRow("today's assignment, its own texts")
        << TodayShift::data(assignment("Day", "2024-05-10", "09:00:00", "17:30")) << Upcoming::loading()
        << "In at 09:00:00 · out at 17:30";
    // The upcoming list holds a shift for today, yet it is not consulted: only a loaded "no shift"
    // leads on to that list, neither loading nor a failure does.
    QTest::newRow("today's shift loading")
        << TodayShift::loading() << Upcoming::data({morning}) << "No shift scheduled today";
    QTest::newRow("today's shift failed")
        << TodayShift::failure(std::runtime_error("down")) << Upcoming::data({morning}) << "No shift scheduled today";
    QTest::newRow("nothing upcoming loaded") << none << Upcoming::loading() << "No shift scheduled today";
    QTest::newRow("no slot today") << none << Upcoming::data({assignment("Later", "2024-05-12", "08:00", "12:00")})
                                   << "No shift scheduled today";
    // Both shifts touch 10 May and neither has ended, so the earlier start wins: 22:00 on the 9th
    // comes before 17:00 on the 10th.
    QTest::newRow("last night's shift runs into today")
        << none << Upcoming::data({evening, night}) << "In at 22:00 · out at 06:00";
    // The later shift stands first in the list, which shows that the choice goes by start time and
    // not by position.
    QTest::newRow("two upcoming: the earlier start")
        << none << Upcoming::data({evening, morning}) << "In at 08:00 · out at 12:00";
    // Both are over at 01:00. Early ended at 00:30 and the other at 00:15, so Early is the one
    // named.
    QTest::newRow("only finished: the latest end")
        << none << Upcoming::data({early, assignment("Dawn", "2024-05-10", "00:00", "00:15")}) << "Early has ended";
  }
  void todayLine() {
    QFETCH(TodayShift, today);
    QFETCH(Upcoming, upcoming);
    QFETCH(QString, text);
    const AppLocalizations& l10n = lookupAppLocalizations(QLocale(QLocale::English));
    QCOMPARE(todayShiftLine(l10n, today, upcoming, at(10, 1)), text);
  }

  void progress_data() {
    QTest::addColumn<std::optional<ShiftAssignment>>("shift");
    QTest::addColumn<QDateTime>("clockInAt");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("fraction");
    const std::optional<ShiftAssignment> none;
    // Without an assignment the length is taken as 8 hours from the clock-in: 08:00 to 12:00 is 4
    // of 8, so 0.5.
    QTest::newRow("no assignment: half of 8 hours") << none << at(10, 8) << at(10, 12) << 0.5;
    // Nine hours of eight would be 1.125; the fraction is capped at 1.
    QTest::newRow("no assignment: full after 8 hours") << none << at(10, 8) << at(10, 17) << 1.0;
    // One minute before the clock-in the elapsed time is negative, and the fraction stops at 0.
    QTest::newRow("no assignment: clock behind the clock-in") << none << at(10, 8) << at(10, 7, 59) << 0.0;
    // From 08:00 to 10:00 is 2 of 8 hours, so 0.25. Counting 8 hours from the clock-in at 09:00
    // would give 0.125.
    QTest::newRow("assignment: from its start, not the clock-in")
        << std::optional(assignment("Day", "2024-05-10", "08:00", "16:00")) << at(10, 9) << at(10, 10) << 0.25;
    // An end equal to the start is taken as the next day's, which avoids a length of zero: 12 of
    // 24 hours is 0.5.
    QTest::newRow("equal times fill over a day")
        << std::optional(assignment("Round", "2024-05-10", "08:00", "08:00")) << at(10, 8) << at(10, 20) << 0.5;
    // The end at 06:00 lies before the start, so it belongs to 11 May. At 02:00 that makes 4 of 8
    // hours.
    QTest::newRow("overnight end moves on")
        << std::optional(assignment("Night", "2024-05-10", "22:00", "06:00")) << at(10, 22) << at(11, 2) << 0.5;
    // The expected 0.5 at 06:00 means 6 of 12 hours: the start falls back to 00:00 and the end
    // "12" is read as noon.
    QTest::newRow("unparsable start counts as midnight")
        << std::optional(assignment("Odd", "2024-05-10", "x", "12")) << at(10, 1) << at(10, 6) << 0.5;
    // Clocked in at 07:00, but the shift starts at 08:00, so at 07:30 there is no progress yet.
    QTest::newRow("before the start") << std::optional(assignment("Day", "2024-05-10", "08:00", "16:00")) << at(10, 7)
                                      << at(10, 7, 30) << 0.0;
  }
  void progress() {
    QFETCH(std::optional<ShiftAssignment>, shift);
    QFETCH(QDateTime, clockInAt);
    QFETCH(QDateTime, now);
    QFETCH(double, fraction);
    // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at zero, so the rows
    // with 0.0 need an exact zero.
    QCOMPARE(shiftProgressFraction(shift, clockInAt, now), fraction);
  }
};

// The card's bar and pill as widgets.
class ShiftCardPartsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void theBarFollowsTheShift() {
    QWidget host;
    auto* bar = new ShiftProgressBar(&host);
    // No assignment: 2 of the default 8 hours, 0.25. The second call replaces this with 2 of the
    // assignment's 4 hours, 0.5.
    bar->setShift(std::nullopt, at(10, 8), at(10, 10));
    QCOMPARE(bar->fraction(), 0.25);
    bar->setShift(assignment("Day", "2024-05-10", "08:00", "12:00"), at(10, 8), at(10, 10));
    QCOMPARE(bar->fraction(), 0.5);
  }

  void theButtonRunsOnlyAnAction() {
    QWidget host;
    host.resize(200, 80);
    auto* button = new ShiftActionButton(&host);
    button->resize(120, 40);
    host.show();
    int runs = 0;
    // An empty action disables the button, so the click below must not reach the empty function.
    button->setAction(QStringLiteral("Clock in"), {});
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, 0);
    QVERIFY(!button->isEnabled());
    // Setting a real action enables the button again without a separate call.
    button->setAction(QStringLiteral("End shift"), [&runs] { ++runs; });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(button->text(), QStringLiteral("End shift"));
    // Taking the action away must also drop the previous one: if it were kept, this click would
    // raise the count to 2.
    button->setAction(QStringLiteral("End shift"), {});
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, 1);
  }
};

// The card on the dashboard: what it shows by status and today's shift, its ticking, and its
// clock-out.
class ShiftStatusCardTest : public QObject {
  Q_OBJECT

  const QDateTime clockInAt = QDateTime(QDate(2024, 5, 10), QTime(7, 57, 55));  // 01:02:05 before 09:00

 private Q_SLOTS:
  // Only this class needs the setup, as the two above build no ScreenFixture.
  void initTestCase() {
    corvel::test::trustTestCa();
    initAttendance();
  }

  void shows_data() {
    QTest::addColumn<std::optional<AttendanceStatus>>("status");
    QTest::addColumn<std::optional<ShiftAssignment>>("today");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("elapsed");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("action");
    const std::optional<ShiftAssignment> morning = assignment("Morning", "2024-05-10", "08:00", "16:00");
    const std::optional<ShiftAssignment> none;
    const std::optional<AttendanceStatus> off = AttendanceStatus{};
    // The numbers come from the HomeSummary override in CardRig: 3 pending orders and 2 unpaid
    // ones.
    const QString counts = QStringLiteral("3 waiting  ·  2 unpaid");
    const QString hint = QStringLiteral("Tap “Clock in” to start your shift and see orders.");
    // While the time runs, the digits take the place of the title, hence the empty title. 09:00:00
    // less 07:57:55 gives 01:02:05.
    QTest::newRow("on shift, today's shift")
        << std::optional(onShiftSince(clockInAt)) << morning << "On shift · Morning" << QString() << "01:02:05"
        << "In at 08:00 · out at 16:00" << counts << "End shift";
    // With no shift to describe, the detail line falls back to the clock-in time, cut to the
    // minute.
    QTest::newRow("on shift, no shift today")
        << std::optional(onShiftSince(clockInAt)) << none << "On shift" << QString() << "01:02:05"
        << "Clocked in at 07:57" << counts << "End shift";
    // Without a clock-in there is nothing to count, so title and detail read as if off shift. The
    // chip, the note and the action still follow the on-shift status.
    QTest::newRow("on shift, clock-in unknown")
        << std::optional(onShiftSince(std::nullopt)) << none << "On shift"
        << "Not clocked in" << QString() << "No shift scheduled today" << counts << "End shift";
    QTest::newRow("off shift, today's shift")
        << off << morning << "Off shift"
        << "Not clocked in" << QString() << "In at 08:00 · out at 16:00" << hint << "Clock in";
    QTest::newRow("off shift, nothing today")
        << off << none << "Off shift"
        << "Not clocked in" << QString() << "No shift scheduled today" << hint << "Clock in";
  }
  void shows() {
    QFETCH(std::optional<AttendanceStatus>, status);
    QFETCH(std::optional<ShiftAssignment>, today);
    QFETCH(QString, chip);
    QFETCH(QString, title);
    QFETCH(QString, elapsed);
    QFETCH(QString, detail);
    QFETCH(QString, note);
    QFETCH(QString, action);
    CardRig rig(status, today);
    ShiftStatusCard* card = rig.card();
    QCOMPARE(rig.text(card, "shift-status-chip"), chip);
    QCOMPARE(rig.text(card, "shift-status-title"), title);
    QCOMPARE(rig.elapsed(card), elapsed);
    QCOMPARE(rig.text(card, "shift-status-detail"), detail);
    QCOMPARE(rig.text(card, "shift-status-note"), note);
    auto* button = card->findChild<ShiftActionButton*>();
    QCOMPARE(button->text(), action);
    QVERIFY(button->isEnabled());
    // The progress bar must be visible exactly in the rows that expect running digits.
    QCOMPARE(card->findChild<ShiftProgressBar*>()->isVisibleTo(card), !elapsed.isEmpty());
  }

  void ticksEverySecond() {
    CardRig rig(onShiftSince(clockInAt), assignment("Morning", "2024-05-10", "08:00", "16:00"));
    ShiftStatusCard* card = rig.card();
    rig.time.advance(std::chrono::seconds(1));
    QCOMPARE(rig.elapsed(card), QStringLiteral("01:02:06"));
    // One second after 09:00 the shift that began at 08:00 is 3601 seconds old, out of 8 hours or
    // 28800 seconds. The clock-in at 07:57:55 plays no part in the bar.
    QCOMPARE(card->findChild<ShiftProgressBar*>()->fraction(), 3601.0 / 28800);
    // A day more must read 25 hours: the digits do not wrap at 24.
    rig.time.advance(std::chrono::hours(24));
    QCOMPARE(rig.elapsed(card), QStringLiteral("25:02:06"));
  }

  // Until the status is known no action can start.
  void beforeTheStatusLoads() {
    CardRig rig(std::nullopt, std::nullopt);
    QList<devservice::Responder> held;
    // The route keeps the responders instead of answering, so the status stays unknown until the
    // test sends a reply.
    rig.app->standIn->routeAsync("GET", QStringLiteral("/attendance/me"),
                                 [&held](const devservice::Request&, devservice::Responder r) { held.append(r); });
    rig.app->container->invalidate(attendanceStatusProvider);
    QTRY_VERIFY(!held.isEmpty());
    ShiftStatusCard* card = rig.card();
    // An unknown status looks the same as off shift; only the disabled button tells them apart.
    QCOMPARE(rig.text(card, "shift-status-chip"), QStringLiteral("Off shift"));
    QCOMPARE(rig.text(card, "shift-status-title"), QStringLiteral("Not clocked in"));
    QVERIFY(!card->findChild<ShiftActionButton*>()->isEnabled());
    // The load that was under way when the status was invalidated may be held too: answer each.
    qsizetype answered = 0;
    // QTRY_VERIFY calls this again and again. The index lives outside the lambda, so a responder
    // gets one reply only, and those that arrive between two calls are answered on the next.
    const auto answerHeld = [&] {
      for (; answered < held.size(); ++answered) {
        held[answered].send(devservice::Reply::json({{"on_shift", false}, {"open", nullptr}}));
      }
      return card->findChild<ShiftActionButton*>()->isEnabled();
    };
    QTRY_VERIFY(answerHeld());
  }

  void endShiftFromCard_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("dialog");  // the text of the dialog after the request; empty: none
    QTest::newRow("cancel") << false << 200 << QString();
    QTest::newRow("ended: nothing more") << true << 200 << QString();
    // The dialog has to combine the app's own heading with the message of the server's reply.
    QTest::newRow("refused") << true << 409
                             << errorDialogText(QStringLiteral("Could not clock out"), QStringLiteral("boom"));
  }
  // The seed's staff member is on shift.
  void endShiftFromCard() {
    QFETCH(bool, confirm);
    QFETCH(int, status);
    QFETCH(QString, dialog);
    CardRig rig(std::nullopt, std::nullopt);
    if (status != 200) {
      rig.app->standIn->queueReplies(
          "POST", QStringLiteral("/attendance/clock-out"),
          {devservice::Reply::error(status, QStringLiteral("NOT_ON_SHIFT"), QStringLiteral("boom"))});
    }
    QTRY_VERIFY(rig.app->container->read(attendanceStatusProvider).hasValue());
    ShiftStatusCard* card = rig.card();
    // The label shows that the card has taken in the on-shift status; clicking earlier could meet
    // a button without its action.
    QTRY_COMPARE(card->findChild<ShiftActionButton*>()->text(), QStringLiteral("End shift"));
    QTest::mouseClick(card->findChild<ShiftActionButton*>(), Qt::LeftButton);
    QTRY_VERIFY(rig.app->find(QStringLiteral("end-shift-confirm-dialog")));
    QCOMPARE(rig.app->find<QLabel>(QStringLiteral("end-shift-confirm-dialog-text"))->text(),
             QStringLiteral("Your worked hours will be recorded and the shift will close."));
    // A dialog's buttons show once its opening has run.
    const auto shown = [&rig](const QString& key) { return rig.app->find(key) && rig.app->find(key)->isVisible(); };
    const QString answer = confirm ? QStringLiteral("end-shift-confirm") : QStringLiteral("end-shift-confirm-cancel");
    QTRY_VERIFY(shown(answer));
    QVERIFY(rig.app->click(answer));
    const int sent = confirm ? 1 : 0;
    QTRY_COMPARE(rig.app->standIn->requestsTo("POST", QStringLiteral("/attendance/clock-out")).size(), sent);
    if (!dialog.isEmpty()) {
      QTRY_VERIFY(rig.app->find<QLabel>(QStringLiteral("error-dialog-text")));
      QCOMPARE(rig.app->find<QLabel>(QStringLiteral("error-dialog-text"))->text(), dialog);
      QTRY_VERIFY(shown(QStringLiteral("error-dialog-close")));
      QVERIFY(rig.app->click(QStringLiteral("error-dialog-close")));
    } else if (confirm) {
      // The title changes only when the status behind the card is off shift, so this proves that
      // the card follows the clock-out without being rebuilt.
      QTRY_COMPARE(rig.text(card, "shift-status-title"), QStringLiteral("Not clocked in"));
    }
    rig.app->settle();
    // Covers two cases: after a refusal the dialog has closed, and in the other rows none has come
    // up late.
    QTRY_VERIFY(!rig.app->find(QStringLiteral("error-dialog")));
  }

  // The banner ticks from its clock-in; while busy its button is a ring and taps do nothing.
  void theBanner_data() {
    QTest::addColumn<bool>("busy");
    QTest::newRow("idle") << false;
    QTest::newRow("busy") << true;
  }
  void theBanner() {
    QFETCH(bool, busy);
    // The rig's status is off shift on purpose of neither row: the banner gets its clock-in and
    // busy flag through its constructor.
    CardRig rig(AttendanceStatus{}, std::nullopt);
    int clockOuts = 0;
    auto* banner = rig.place(new OnShiftBanner(
                                 clockInAt, busy, [&clockOuts] { ++clockOuts; }, rig.app->window.get()),
                             340);
    // The 55 seconds of the clock-in are cut off, not rounded up to 07:58.
    QCOMPARE(banner->sinceText(), QStringLiteral("On shift since 07:57"));
    QCOMPARE(banner->elapsedText(), QStringLiteral("01:02:05"));
    // This runs for both rows, so the time must go on ticking while the banner is busy.
    rig.time.advance(std::chrono::seconds(1));
    QCOMPARE(banner->elapsedText(), QStringLiteral("01:02:06"));
    QWidget* button = banner->findChild<QWidget*>(QStringLiteral("on-shift-banner-clock-out"));
    QCOMPARE(button->isEnabled(), !busy);
    QCOMPARE(button->findChild<ProgressRing*>() != nullptr, busy);
    // The click is sent in both rows; when busy, the disabled button has to swallow it and the
    // count stays 0.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clockOuts, busy ? 0 : 1);
  }
};

CORVEL_TEST(ShiftCardTextsTest);
CORVEL_TEST(ShiftCardPartsTest);
CORVEL_TEST(ShiftStatusCardTest);

#include "tst_shift_card.moc"
