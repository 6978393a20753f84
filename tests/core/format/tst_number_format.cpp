/*
 * Checks that a number is shown with one decimal and with the decimal sign of the language that
 * applies to a widget. The language is set on a parent and read through its child, so each row
 * also shows that a later change on the parent reaches the child.
 */
#include "app/core/format/number_format.h"
#include "app/core/l10n/app_localizations.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QWidget>

using namespace corvel;

class NumberFormatTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void formatOneDecimal_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<QString>("en");
    QTest::newRow("4") << 4.0 << "4,0"
                       << "4.0";
    QTest::newRow("4.5") << 4.5 << "4,5"
                         << "4.5";
    // The double nearest to 4.35 lies slightly below it, so a plain conversion to one decimal
    // gives 4.3; the expected 4.4 rounds the number as written.
    QTest::newRow("4.35 rounds up") << 4.35 << "4,4"
                                    << "4.4";
    QTest::newRow("4.349") << 4.349 << "4,3"
                           << "4.3";
    QTest::newRow("0.96") << 0.96 << "1,0"
                          << "1.0";
    QTest::newRow("0.04") << 0.04 << "0,0"
                          << "0.0";
    // Rounds to zero, which must not keep the minus.
    QTest::newRow("-0.04 has no sign") << -0.04 << "0,0"
                                       << "0.0";
    // Exactly a half in binary too, and rounded away from zero.
    QTest::newRow("-1.25") << -1.25 << "-1,3"
                           << "-1.3";
    QTest::newRow("no grouping") << 12345.67 << "12345,7"
                                 << "12345.7";
  }
  void formatOneDecimal() {
    QFETCH(double, value);
    QFETCH(QString, vi);
    QFETCH(QString, en);
    QWidget root;
    // Owned by root, which deletes it at the end of the row.
    auto* view = new QWidget(&root);
    setLocalizationScope(&root, QLocale(QLocale::Vietnamese));
    QCOMPARE(corvel::formatOneDecimal(view, value), vi);
    setLocalizationScope(&root, QLocale(QLocale::English));
    QCOMPARE(corvel::formatOneDecimal(view, value), en);
  }
};
CORVEL_TEST(NumberFormatTest);

#include "tst_number_format.moc"
