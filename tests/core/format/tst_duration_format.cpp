/*
 * Checks the texts for an order's age and for a count of minutes in Vietnamese and English, and
 * the wait until the age text changes. Apart from one slot that reads the system clock, the
 * moments are fixed, so results do not depend on when the tests run. The wait is checked against
 * the age text itself, so a change to the steps of one function has to be matched in the other.
 */
#include "app/core/format/duration_format.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

class DurationFormatTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void orderAgeText_data() {
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<QString>("en");
    QTest::newRow("now") << qint64(0) << "0 giây"
                         << "0s";
    QTest::newRow("59 s") << qint64(59'000) << "59 giây"
                          << "59s";
    // Ages are cut, not rounded: rounding 59,999 ms would show 60 seconds, a text that should
    // already be 1 minute.
    QTest::newRow("59.999 s truncates") << qint64(59'999) << "59 giây"
                                        << "59s";
    QTest::newRow("60 s") << qint64(60'000) << "1 phút"
                          << "1 min";
    QTest::newRow("59 min 59 s") << qint64(3'599'000) << "59 phút"
                                 << "59 min";
    QTest::newRow("1 h") << qint64(3'600'000) << "1 giờ 0 phút"
                         << "1h 0m";
    // The 30 extra seconds vanish, since from a minute on the text has no seconds.
    QTest::newRow("3 h 5 min") << qint64((3 * 3600 + 5 * 60 + 30) * 1000) << "3 giờ 5 phút"
                               << "3h 5m";
    // Hours are not carried into days, so they can exceed 23.
    QTest::newRow("26 h") << qint64(26 * 3'600'000) << "26 giờ 0 phút"
                          << "26h 0m";
    // A start later than now counts as age zero instead of showing a negative number.
    QTest::newRow("future") << qint64(-10'000) << "0 giây"
                            << "0s";
  }
  void orderAgeText() {
    QFETCH(qint64, ageMs);
    QFETCH(QString, vi);
    QFETCH(QString, en);
    const QDateTime now(QDate(2024, 7, 15), QTime(12, 0), Qt::UTC);
    // Worked back from a fixed now, so an age of -10,000 ms puts the start ten seconds after it.
    const QDateTime since = now.addMSecs(-ageMs);
    QCOMPARE(corvel::orderAgeText(AppLocalizationsVi(), since, now), vi);
    QCOMPARE(corvel::orderAgeText(AppLocalizationsEn(), since, now), en);
    // The same instant in another zone gives the same age.
    QCOMPARE(corvel::orderAgeText(AppLocalizationsEn(), since.toOffsetFromUtc(7 * 3600), now), en);
  }

  void orderAgeTextReadsTheSystemClock() {
    // Without a now argument the function reads the clock itself, slightly later than this line.
    // The age is thus 2 h 10 min plus that delay, and cutting to whole minutes leaves almost a
    // minute before the text would differ.
    const QDateTime since = QDateTime::currentDateTime().addSecs(-(2 * 3600 + 10 * 60));
    QCOMPARE(corvel::orderAgeText(AppLocalizationsVi(), since), QStringLiteral("2 giờ 10 phút"));
  }

  // The wait until the age text changes: the text is the same until just before it, and another at it.
  void msUntilOrderAgeChanges_data() {
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<qint64>("wait");
    QTest::newRow("now") << qint64(0) << qint64(1000);
    QTest::newRow("in the first second") << qint64(400) << qint64(600);
    // Below a minute the text changes every second, from a minute on every minute: 59.5 s waits
    // 500 ms for the next second, while 60 s waits a full 60,000 ms.
    QTest::newRow("59.5 s") << qint64(59'500) << qint64(500);
    QTest::newRow("60 s") << qint64(60'000) << qint64(60'000);
    QTest::newRow("9 min 59 s") << qint64(599'000) << qint64(1000);
    QTest::newRow("1 h 0 min 30 s") << qint64(3'630'000) << qint64(30'000);
    // The text stays at zero for the 10 s until the start and for the first second after it:
    // 10,000 + 1000 ms.
    QTest::newRow("future") << qint64(-10'000) << qint64(11'000);
  }
  void msUntilOrderAgeChanges() {
    QFETCH(qint64, ageMs);
    QFETCH(qint64, wait);
    const AppLocalizationsVi vi;
    const QDateTime since(QDate(2024, 7, 15), QTime(12, 0), Qt::UTC);
    const QDateTime now = since.addMSecs(ageMs);
    QCOMPARE(corvel::msUntilOrderAgeChanges(since, now), wait);
    // Together the two checks pin the wait to the millisecond: one that is too long fails here,
    // one that is too short fails on the next line.
    QCOMPARE(corvel::orderAgeText(vi, since, now.addMSecs(wait - 1)), corvel::orderAgeText(vi, since, now));
    QVERIFY(corvel::orderAgeText(vi, since, now.addMSecs(wait)) != corvel::orderAgeText(vi, since, now));
    // An invalid start has no coming change. The -1 is a marker, not a delay, so callers have to
    // test for it before setting a timer.
    QCOMPARE(corvel::msUntilOrderAgeChanges(QDateTime(), now), qint64(-1));
  }

  void formatMinutesShort_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<QString>("en");
    // Zero and negative minutes are shown as zero hours, not as zero minutes.
    QTest::newRow("-3") << -3 << "0g"
                        << "0h";
    QTest::newRow("0") << 0 << "0g"
                       << "0h";
    QTest::newRow("1") << 1 << "1p"
                       << "1m";
    QTest::newRow("45") << 45 << "45p"
                        << "45m";
    QTest::newRow("59") << 59 << "59p"
                        << "59m";
    QTest::newRow("60") << 60 << "1g"
                        << "1h";
    // Minutes after an hour are padded to two digits, 61 giving 1h01, but whole hours leave them
    // out, 60 giving 1h.
    QTest::newRow("61") << 61 << "1g01"
                        << "1h01";
    QTest::newRow("65") << 65 << "1g05"
                        << "1h05";
    QTest::newRow("120") << 120 << "2g"
                         << "2h";
    QTest::newRow("615") << 615 << "10g15"
                         << "10h15";
  }
  void formatMinutesShort() {
    QFETCH(int, minutes);
    QFETCH(QString, vi);
    QFETCH(QString, en);
    QCOMPARE(corvel::formatMinutesShort(AppLocalizationsVi(), minutes), vi);
    QCOMPARE(corvel::formatMinutesShort(AppLocalizationsEn(), minutes), en);
  }
};
CORVEL_TEST(DurationFormatTest);

#include "tst_duration_format.moc"
