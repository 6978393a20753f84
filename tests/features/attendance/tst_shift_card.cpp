#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/shift_card_parts.h"
#include "app/features/attendance/today_shift_line.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QWidget>
#include <stdexcept>

using namespace corvel;

namespace shift_card_test {

using TodayShift = platform::AsyncValue<std::optional<ShiftAssignment>>;
using Upcoming = platform::AsyncValue<QList<ShiftAssignment>>;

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

QDateTime at(int day, int hour, int minute = 0) { return QDateTime(QDate(2024, 5, day), QTime(hour, minute)); }

}  // namespace shift_card_test

Q_DECLARE_METATYPE(shift_card_test::TodayShift)
Q_DECLARE_METATYPE(shift_card_test::Upcoming)
Q_DECLARE_METATYPE(std::optional<corvel::ShiftAssignment>)

using namespace shift_card_test;

// What the shift card says about today's shift and how far it has gone.
class ShiftCardTextsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void todayLine_data() {
    QTest::addColumn<TodayShift>("today");
    QTest::addColumn<Upcoming>("upcoming");
    QTest::addColumn<QString>("text");
    const ShiftAssignment morning = assignment("Morning", "2024-05-10", "08:00", "12:00");
    const ShiftAssignment evening = assignment("Evening", "2024-05-10", "17:00", "22:00");
    const ShiftAssignment early = assignment("Early", "2024-05-10", "00:00", "00:30");
    const ShiftAssignment night = assignment("Night", "2024-05-09", "22:00", "06:00");
    const auto none = TodayShift::data(std::nullopt);
    QTest::newRow("today's assignment, its own texts")
        << TodayShift::data(assignment("Day", "2024-05-10", "09:00:00", "17:30")) << Upcoming::loading()
        << "In at 09:00:00 · out at 17:30";
    QTest::newRow("today's shift loading")
        << TodayShift::loading() << Upcoming::data({morning}) << "No shift scheduled today";
    QTest::newRow("today's shift failed")
        << TodayShift::failure(std::runtime_error("down")) << Upcoming::data({morning}) << "No shift scheduled today";
    QTest::newRow("nothing upcoming loaded") << none << Upcoming::loading() << "No shift scheduled today";
    QTest::newRow("no slot today") << none << Upcoming::data({assignment("Later", "2024-05-12", "08:00", "12:00")})
                                   << "No shift scheduled today";
    QTest::newRow("last night's shift runs into today")
        << none << Upcoming::data({evening, night}) << "In at 22:00 · out at 06:00";
    QTest::newRow("two upcoming: the earlier start")
        << none << Upcoming::data({evening, morning}) << "In at 08:00 · out at 12:00";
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
    QTest::newRow("no assignment: half of 8 hours") << none << at(10, 8) << at(10, 12) << 0.5;
    QTest::newRow("no assignment: full after 8 hours") << none << at(10, 8) << at(10, 17) << 1.0;
    QTest::newRow("no assignment: clock behind the clock-in") << none << at(10, 8) << at(10, 7, 59) << 0.0;
    QTest::newRow("assignment: from its start, not the clock-in")
        << std::optional(assignment("Day", "2024-05-10", "08:00", "16:00")) << at(10, 9) << at(10, 10) << 0.25;
    QTest::newRow("equal times fill over a day")
        << std::optional(assignment("Round", "2024-05-10", "08:00", "08:00")) << at(10, 8) << at(10, 20) << 0.5;
    QTest::newRow("overnight end moves on")
        << std::optional(assignment("Night", "2024-05-10", "22:00", "06:00")) << at(10, 22) << at(11, 2) << 0.5;
    QTest::newRow("unparsable start counts as midnight")
        << std::optional(assignment("Odd", "2024-05-10", "x", "12")) << at(10, 1) << at(10, 6) << 0.5;
    QTest::newRow("before the start") << std::optional(assignment("Day", "2024-05-10", "08:00", "16:00")) << at(10, 7)
                                      << at(10, 7, 30) << 0.0;
  }
  void progress() {
    QFETCH(std::optional<ShiftAssignment>, shift);
    QFETCH(QDateTime, clockInAt);
    QFETCH(QDateTime, now);
    QFETCH(double, fraction);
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
    button->setAction(QStringLiteral("Clock in"), {});
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, 0);
    QVERIFY(!button->isEnabled());
    button->setAction(QStringLiteral("End shift"), [&runs] { ++runs; });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(button->text(), QStringLiteral("End shift"));
    button->setAction(QStringLiteral("End shift"), {});
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, 1);
  }
};

CORVEL_TEST(ShiftCardTextsTest);
CORVEL_TEST(ShiftCardPartsTest);

#include "tst_shift_card.moc"
