/*
 * Checks how the runner reads its command line. collectArguments turns the raw bytes after the
 * program path into text, startsHidden looks through such a list for one exact argument, and
 * mentionsHidden searches a single text for the same word.
 */
#include "runner/arguments.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <vector>

using corvel::runner::collectArguments;
using corvel::runner::mentionsHidden;
using corvel::runner::startsHidden;

class ArgumentsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void collectsArgumentsAfterTheProgramPath_data() {
    QTest::addColumn<QList<QByteArray>>("argv");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("program path only") << QList<QByteArray>{"/opt/corvel/corvel_staff_app"} << QStringList{};
    // The empty last argument has to survive, so the result keeps one entry for each argument
    // after the program path.
    QTest::newRow("order kept") << QList<QByteArray>{"app", "b", "--hidden", "a", ""}
                                << QStringList{"b", "--hidden", "a", ""};
    // The four bytes encode U+1F35C, which takes two UTF-16 units in a QString; a conversion
    // working byte by byte or unit by unit would break it.
    QTest::newRow("UTF-8 read as text") << QList<QByteArray>{"app", "Quán cà phê", "\xF0\x9F\x8D\x9C"}
                                        << QStringList{QStringLiteral("Quán cà phê"), QStringLiteral("\U0001F35C")};
    // EF BB BF is U+FEFF in UTF-8. Decoders may strip it at the start of a text, but here it
    // belongs to the argument.
    QTest::newRow("a leading byte-order mark is kept")
        << QList<QByteArray>{"app", "\xEF\xBB\xBFx"} << QStringList{QStringLiteral("\uFEFFx")};
    // C3 needs a continuation byte and "(" is not one; ED A0 80 would encode a surrogate, which
    // UTF-8 forbids. The whole argument becomes empty but keeps its place, so "z" stays fourth.
    QTest::newRow("invalid UTF-8 becomes an empty argument")
        << QList<QByteArray>{"app", "a", "\xC3(", "\xED\xA0\x80", "z"} << QStringList{"a", "", "", "z"};
  }
  void collectsArgumentsAfterTheProgramPath() {
    QFETCH(QList<QByteArray>, argv);
    QFETCH(QStringList, expected);
    // Borrows the bytes held by argv, which lives until the end of the test. No null pointer
    // closes the list, so only the count passed below limits the reading.
    std::vector<const char*> pointers;
    for (const QByteArray& argument : argv) pointers.push_back(argument.constData());
    QCOMPARE(collectArguments(int(pointers.size()), pointers.data()), expected);
  }

  void startsHiddenOnlyOnTheExactArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("exact") << QStringList{"--hidden"} << true;
    QTest::newRow("exact among others") << QStringList{"--debug", "--hidden", "x"} << true;
    QTest::newRow("letter case") << QStringList{"--Hidden"} << false;
    // The argument takes no value, so a form with "=" is a different argument and does not hide
    // the window.
    QTest::newRow("more characters after it") << QStringList{"--hidden=1"} << false;
    QTest::newRow("space after it") << QStringList{"--hidden "} << false;
    QTest::newRow("inside a longer argument") << QStringList{"x--hidden"} << false;
    QTest::newRow("single dash") << QStringList{"-hidden"} << false;
  }
  void startsHiddenOnlyOnTheExactArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, hidden);
    QCOMPARE(startsHidden(arguments), hidden);
  }

  // Unlike startsHidden, this is a substring search: text before or after the word does not
  // matter, but letter case still does.
  void mentionsHiddenAnywhereInTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mentions");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("exact") << QStringLiteral("--hidden") << true;
    QTest::newRow("inside a longer argument") << QStringLiteral("--start--hidden=yes") << true;
    QTest::newRow("after other arguments") << QStringLiteral("a b --hidden") << true;
    QTest::newRow("letter case") << QStringLiteral("--HIDDEN") << false;
    QTest::newRow("split by a space") << QStringLiteral("--hid den") << false;
    QTest::newRow("single dash") << QStringLiteral("-hidden") << false;
  }
  void mentionsHiddenAnywhereInTheText() {
    QFETCH(QString, text);
    QFETCH(bool, mentions);
    QCOMPARE(mentionsHidden(text), mentions);
  }
};
CORVEL_TEST(ArgumentsTest);

#include "tst_arguments.moc"
