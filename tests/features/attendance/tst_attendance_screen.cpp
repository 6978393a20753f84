#include "app/features/attendance/attendance_screen.h"
#include "app/features/attendance/clock_out_claim_dialog.h"
#include "app/ui/app_text_field.h"
#include "app/ui/chips/status_chip.h"
#include "devservice/routes.h"
#include "tests/support/page_gone.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace attendance_screen_test {

// A key that is not found counts as not shown. isVisible also needs the window and the parents in
// between to be on screen.
bool isShown(ScreenFixture& app, const QString& key) {
  QWidget* widget = app.find(key);
  return widget && widget->isVisible();
}

// One shift the system closed, in the form the status reply uses. The 540 minutes are the nine
// hours between the two times.
json claimItem(const char* id, const char* day) {
  return {{"id", id},
          {"work_date", day},
          {"clock_in_at", std::string(day) + "T08:00:00"},
          {"guessed_clock_out_at", std::string(day) + "T17:00:00"},
          {"minutes_worked", 540}};
}

// Gives an empty string for a label that is missing or hidden, so a test can wait for the text to
// appear or to go. isVisibleTo leaves out whether the window itself is on screen.
QString shownLabel(ScreenFixture& app, const char* key) {
  auto* label = app.find<QLabel>(QString::fromLatin1(key));
  return label && label->isVisibleTo(app.window.get()) ? label->text() : QString();
}

}  // namespace attendance_screen_test

using namespace attendance_screen_test;

// The attendance screen with its claim prompt and the claim dialog, on the stand-in.
class AttendanceScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // Takes one claim through three tries in the same dialog: a time refused before sending, one the
  // server refuses, and one it accepts.
  void claimFlow() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    // Two shifts await a claim; the prompt is expected to show the first, a1, and the claims below
    // go to that id.
    app.standIn->queueReplies(
        "GET", QStringLiteral("/attendance/me"),
        {Reply::json({{"on_shift", false},
                      {"needs_claim", json::array({claimItem("a1", "2024-05-01"), claimItem("a2", "2024-05-02")})}})});
    app.go(QStringLiteral("/me/attendance"));
    QTRY_COMPARE(shownLabel(app, "clockout-claim-text"),
                 QStringLiteral("2024-05-01: the system closed the shift at 17:00. What time did you actually leave?"));
    QVERIFY(!app.find(QStringLiteral("my-attendance-on-shift"))->isVisibleTo(app.window.get()));

    QVERIFY(app.click(QStringLiteral("clockout-claim-open")));
    QTRY_VERIFY(app.find(QStringLiteral("clockout-claim-dialog")));
    QTRY_VERIFY(isShown(app, QStringLiteral("clockout-claim-time")));
    QVERIFY(app.type(QStringLiteral("clockout-claim-time"), QStringLiteral("7:60")));
    QVERIFY(app.click(QStringLiteral("clockout-claim-submit")));
    QTRY_COMPARE(shownLabel(app, "clockout-claim-error"), QStringLiteral("Invalid time — use the 23:30 format."));
    // Minute 60 is refused inside the dialog, so the server must not have been asked. The error
    // text was awaited first, which means the submit has already been handled.
    QVERIFY(app.standIn->requestsTo("POST", QStringLiteral("/attendance/a1/clockout-claim")).isEmpty());

    app.standIn->queueReplies("POST", QStringLiteral("/attendance/a1/clockout-claim"),
                              {Reply::error(409, QStringLiteral("ATTENDANCE_CLAIM_DECIDED"), QStringLiteral("done"))});
    QVERIFY(app.type(QStringLiteral("clockout-claim-time"), QStringLiteral("18:30")));
    QVERIFY(app.click(QStringLiteral("clockout-claim-submit")));
    QTRY_COMPARE(shownLabel(app, "clockout-claim-error"),
                 QStringLiteral("Your manager already handled this claim. Talk to them if it is still wrong."));
    // After a refusal by the server the dialog keeps the typed time, so the person can correct it
    // without starting again.
    QCOMPARE(app.find<AppTextField>(QStringLiteral("clockout-claim-time"))->text(), QStringLiteral("18:30"));
    const auto sent = app.standIn->requestsTo("POST", QStringLiteral("/attendance/a1/clockout-claim"));
    // One request in total, which also confirms that the earlier 7:60 sent nothing.
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.at(0).json().contains("clock_out_at"));

    // A claim that goes through closes the dialog and reloads the status.
    const int statusLoads = int(app.standIn->requestsTo("GET", QStringLiteral("/attendance/me")).size());
    app.standIn->queueReplies("POST", QStringLiteral("/attendance/a1/clockout-claim"), {Reply::json({{"ok", true}})});
    // Nothing is typed again: the field still holds 18:30 from the refused try.
    QVERIFY(app.click(QStringLiteral("clockout-claim-submit")));
    QTRY_VERIFY(!app.find(QStringLiteral("clockout-claim-dialog")));
    // Compared with the count taken before the submit, as the loads made so far are not what is
    // being tested.
    QTRY_VERIFY(int(app.standIn->requestsTo("GET", QStringLiteral("/attendance/me")).size()) > statusLoads);
  }

  // A claim that went through reloads the status with the prompt kept on screen until the new
  // status lands.
  void aClaimKeepsTheStatusShownWhileItReloads() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.standIn->queueReplies(
        "GET", QStringLiteral("/attendance/me"),
        {Reply::json({{"on_shift", false}, {"needs_claim", json::array({claimItem("a1", "2024-05-01")})}})});
    app.go(QStringLiteral("/me/attendance"));
    QTRY_VERIFY(!shownLabel(app, "clockout-claim-text").isEmpty());
    QVERIFY(app.click(QStringLiteral("clockout-claim-open")));
    QTRY_VERIFY(isShown(app, QStringLiteral("clockout-claim-time")));
    QVERIFY(app.type(QStringLiteral("clockout-claim-time"), QStringLiteral("18:30")));
    app.standIn->queueReplies("POST", QStringLiteral("/attendance/a1/clockout-claim"), {Reply::json({{"ok", true}})});
    // Held only now, after the first status has been shown; holding the route earlier would block
    // the load that brings the prompt.
    test::HeldRoute reload(app.standIn.service(), "GET", QStringLiteral("/attendance/me"));
    QVERIFY(app.click(QStringLiteral("clockout-claim-submit")));
    // From here until the release the reload is under way without an answer, which is the span in
    // which the prompt must stay.
    QVERIFY(reload.waitForRequest());
    QTRY_VERIFY(!app.find(QStringLiteral("clockout-claim-dialog")));
    QVERIFY(!shownLabel(app, "clockout-claim-text").isEmpty());
    // The new status has no shift left to claim, so the prompt goes away only once this reply has
    // been taken in.
    reload.release(Reply::json({{"on_shift", false}, {"needs_claim", json::array()}}));
    QTRY_VERIFY(shownLabel(app, "clockout-claim-text").isEmpty());
  }

  // "End shift" waits while the clock-out runs: a second tap sends nothing.
  void endShiftSendsOneClockOut() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.go(QStringLiteral("/me/attendance"));
    QTRY_VERIFY(isShown(app, QStringLiteral("my-attendance-end-shift")));
    // Keeps the clock-out unanswered so that the second tap surely falls while the first is still
    // running.
    test::HeldRoute held(app.standIn.service(), "POST", QStringLiteral("/attendance/clock-out"));
    QVERIFY(app.click(QStringLiteral("my-attendance-end-shift")));
    QTRY_VERIFY(isShown(app, QStringLiteral("clock-out-confirm")));
    QVERIFY(app.click(QStringLiteral("clock-out-confirm")));
    QVERIFY(held.waitForRequest());
    // The confirmation has to be gone first; otherwise the later check that none is shown could be
    // looking at the first one.
    QTRY_VERIFY(!isShown(app, QStringLiteral("clock-out-confirm")));
    QWidget* end = app.find(QStringLiteral("my-attendance-end-shift"));
    QVERIFY(!end->isEnabled());
    // The click is sent straight to the disabled button. Settling afterwards gives a wrongly
    // opened confirmation time to appear before the check.
    QTest::mouseClick(end, Qt::LeftButton, {}, end->rect().center());
    app.settle();
    QVERIFY(!isShown(app, QStringLiteral("clock-out-confirm")));
    held.release();
    // Once the reply is in, the button may be usable again or hidden with the ended shift; both
    // mean the wait is over.
    QTRY_VERIFY(end->isEnabled() || !end->isVisible());
    QCOMPARE(app.standIn->requestsTo("POST", QStringLiteral("/attendance/clock-out")).size(), 1);
  }

  // The seed's day of yesterday: a system-closed shift to correct, a refused claim and a note.
  void dayRowsOfTheSeed() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    const QDate yesterday = QDate::currentDate().addDays(-1);
    app.go(QStringLiteral("/me/attendance"));
    QTRY_VERIFY(app.find(QStringLiteral("my-attendance-on-shift")) &&
                app.find(QStringLiteral("my-attendance-on-shift"))->isVisibleTo(app.window.get()));
    // On the first of a month yesterday lies in the month before, which the screen does not open
    // with. On June 1, for example, the month ending May 31 has to be picked before its row can be
    // found.
    if (yesterday.month() != QDate::currentDate().month()) {
      QVERIFY(app.click(QStringLiteral("attendance-month-button")));
      QTRY_VERIFY(isShown(app, QStringLiteral("month-choice-") + yesterday.toString(QStringLiteral("yyyy-MM"))));
      QVERIFY(app.click(QStringLiteral("month-choice-") + yesterday.toString(QStringLiteral("yyyy-MM"))));
    }
    const QString key = QStringLiteral("attendance-day-") + yesterday.toString(Qt::ISODate);
    QTRY_VERIFY(app.find(key));
    QWidget* row = app.find(key);
    // Searching inside the row, not the whole window, ties the correction button, the note and the
    // chip to yesterday and not to another day.
    QVERIFY(row->findChild<QWidget*>(QStringLiteral("clockout-correction-submit")));
    QVERIFY(row->findChild<QWidget*>(QStringLiteral("attendance-review-note")));
    QCOMPARE(row->findChild<StatusChip*>(QStringLiteral("attendance-day-chip"))->label(),
             QStringLiteral("12 min late"));
  }
};

CORVEL_TEST(AttendanceScreenTest);

#include "tst_attendance_screen.moc"
