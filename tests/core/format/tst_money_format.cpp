/*
 * Checks how amounts become text and how text becomes an amount again. Formatting puts a point
 * between groups of three digits and a minus in front, and formatMoney adds a đ at the end.
 * Parsing skips the points and the letter, so it can read formatted text back. Several rows sit at
 * the ends of the qint64 range, where negating a value or adding one more digit would overflow.
 */
#include "app/core/format/money_format.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace corvel;

class MoneyFormatTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void formatMoneyWhole_data() {
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0đ";
    QTest::newRow("999") << qint64(999) << "999đ";
    QTest::newRow("1000") << qint64(1000) << "1.000đ";
    QTest::newRow("1500000") << qint64(1500000) << "1.500.000đ";
    QTest::newRow("-5000") << qint64(-5000) << "-5.000đ";
    // The minus does not count as a digit, so three digits after it get no point.
    QTest::newRow("-999") << qint64(-999) << "-999đ";
    // The lowest qint64 has no positive counterpart: negating it in that type overflows, so its
    // digits have to be obtained another way.
    QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-9.223.372.036.854.775.808đ";
  }
  void formatMoneyWhole() {
    QFETCH(qint64, amount);
    QFETCH(QString, text);
    QCOMPARE(formatMoney(amount), text);
  }

  void formatMoneyTakesEveryIntegerType() {
    // formatMoney takes both integers and doubles, so part of this check is that int, unsigned and
    // short arguments compile without being ambiguous.
    QCOMPARE(formatMoney(12000), QStringLiteral("12.000đ"));
    QCOMPARE(formatMoney(12000u), QStringLiteral("12.000đ"));
    QCOMPARE(formatMoney(short(-5)), QStringLiteral("-5đ"));
  }

  void formatMoneyRoundsFractions_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("1234.4") << 1234.4 << "1.234đ";
    // Halves round away from zero, so 1234.5 gives 1235 and -1234.5 gives -1235.
    QTest::newRow("1234.5") << 1234.5 << "1.235đ";
    // Rounding comes before grouping: 999.5 first becomes 1000, which then needs a point.
    QTest::newRow("999.5") << 999.5 << "1.000đ";
    QTest::newRow("-1234.5") << -1234.5 << "-1.235đ";
    // The sign follows the rounded value, not the input.
    QTest::newRow("-0.4 has no sign") << -0.4 << "0đ";
    // Converting a double beyond the range of qint64 is undefined in C++, so the amount has to be
    // limited before the conversion.
    QTest::newRow("huge clamps") << 1e30 << "9.223.372.036.854.775.807đ";
    // NaN compares false with every bound, so limiting the range does not catch it; it needs a
    // case of its own.
    QTest::newRow("nan") << std::nan("") << "0đ";
  }
  void formatMoneyRoundsFractions() {
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(formatMoney(amount), text);
  }

  void parseMoneyText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("formatted") << "1.500.000đ" << true << qint64(1500000);
    // The minus counts with only a space before it; after a digit or a letter, as in the next two
    // rows, it is ignored.
    QTest::newRow("leading space then minus") << " -2.000" << true << qint64(-2000);
    QTest::newRow("minus at the end") << "2-" << true << qint64(2);
    QTest::newRow("minus after a letter") << "a-5" << true << qint64(5);
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("minus zero") << "-0" << true << qint64(0);
    // Longer than the 19 digits of the highest qint64, yet accepted: the value is limited, not the
    // length.
    QTest::newRow("leading zeros") << "000000000000000000000042" << true << qint64(42);
    // QChar::isDigit is also true for the first two characters, so the parser has to accept only 0
    // to 9.
    QTest::newRow("other digits ignored") << "١٢3" << true << qint64(3);
    // Where found is false the amount is a filler that is not compared.
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("no digits") << "đồng -" << false << qint64(0);
    QTest::newRow("highest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
    // These digits are one above the highest qint64, so they fit only with the minus; the next row
    // refuses them without it.
    QTest::newRow("lowest") << "-9.223.372.036.854.775.808" << true << std::numeric_limits<qint64>::min();
    QTest::newRow("above highest") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("below lowest") << "-9223372036854775809" << false << qint64(0);
    // Text out of range gives no value, whereas formatMoney holds 1e30 at the highest amount.
    QTest::newRow("far too long") << QString(40, '9') << false << qint64(0);
  }
  void parseMoneyText() {
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(qint64, amount);
    const std::optional<qint64> parsed = corvel::parseMoneyText(text);
    QCOMPARE(parsed.has_value(), found);
    if (found) QCOMPARE(*parsed, amount);
  }

  void groupThousands_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("grouped");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("1") << "1"
                       << "1";
    QTest::newRow("999") << "999"
                         << "999";
    QTest::newRow("1000") << "1000"
                          << "1.000";
    QTest::newRow("123456") << "123456"
                            << "123.456";
    QTest::newRow("1500000") << "1500000"
                             << "1.500.000";
    // Points are placed by counting characters from the right, whatever the characters are.
    QTest::newRow("any characters") << "abcd"
                                    << "a.bcd";
  }
  void groupThousands() {
    QFETCH(QString, digits);
    QFETCH(QString, grouped);
    QCOMPARE(corvel::groupThousands(digits), grouped);
  }

  void formatSignedAmount_data() {
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("-1234567") << qint64(-1234567) << "-1.234.567";
    QTest::newRow("999") << qint64(999) << "999";
    // Same limit as in formatMoney: the lowest value cannot be negated before its digits are
    // grouped.
    QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-9.223.372.036.854.775.808";
  }
  void formatSignedAmount() {
    QFETCH(qint64, amount);
    QFETCH(QString, text);
    QCOMPARE(corvel::formatSignedAmount(amount), text);
  }
};
CORVEL_TEST(MoneyFormatTest);

#include "tst_money_format.moc"
