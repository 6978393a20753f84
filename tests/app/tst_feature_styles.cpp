// The feature rooms take their colours from the palette's roles and their looks from the kit's
// painters: every line of app/features is read, and a style sheet or a colour written out (a
// "#RRGGBB" text, an ARGB number, a QColor built from numbers or a name, one of Qt's named
// colours) fails the check. Comments are not read.

#include "tests/support/test_main.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <optional>

namespace {

// What the line holds that the rule forbids, or none.
std::optional<QString> forbiddenIn(const QString& line) {
  // Tried in this order. The text rule wants a '#' inside quotes, followed by exactly eight, six
  // or three hex digits: "#1041" passes because no word boundary follows its third digit. The
  // number rule wants six or eight digits after 0x, so an alpha byte such as 0x66 passes. The
  // constructor rule looks at how the first argument begins, so QColor() and a qRgba with computed
  // channels pass.
  static const QList<std::pair<QRegularExpression, QString>> rules{
      {QRegularExpression(QStringLiteral("\\bsetStyleSheet\\b|\\bstyleSheet\\s*\\(")), QStringLiteral("a style sheet")},
      {QRegularExpression(QStringLiteral("\"[^\"]*#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})\\b")),
       QStringLiteral("a colour in a text")},
      {QRegularExpression(QStringLiteral("\\b0x[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?[uU]?\\b")),
       QStringLiteral("a colour as a number")},
      {QRegularExpression(QStringLiteral("\\bQColor\\s*\\(\\s*(?:[0-9\"]|u\"|QString|QLatin1|Qt::)|"
                                         "\\bfromRgba?(?:64|F)?\\s*\\(\\s*[0-9]|\\bfromHs[lv]|\\bfromCmyk|"
                                         "\\bfromString\\s*\\(|\\bsetNamedColor\\b|\\bqRgba?\\s*\\(\\s*[0-9]|"
                                         "\\bQColorConstants::")),
       QStringLiteral("a colour built from numbers or a name")},
      {QRegularExpression(QStringLiteral(
           "\\bQt::(?:white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta|darkMagenta|"
           "yellow|darkYellow|gray|darkGray|lightGray|color0|color1)\\b")),
       QStringLiteral("a named colour")},
  };
  // The first rule that matches names the finding, so a line gives at most one:
  // QColor::fromRgb(0x5D6F6A) is reported as a colour as a number, although the next rule matches
  // it too.
  for (const auto& [rule, what] : rules) {
    if (rule.match(line).hasMatch()) return what;
  }
  return std::nullopt;
}

// The line without its comment (a "//" outside a text, and what a "/*" opens on it).
QString codeOf(const QString& line, bool& inBlockComment) {
  QString code;
  // Starts afresh on each line, while the block comment state belongs to the caller and carries
  // over to the next line.
  bool inText = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    const QChar next = i + 1 < line.size() ? line.at(i + 1) : QChar();
    if (inBlockComment) {
      if (c == u'*' && next == u'/') {
        inBlockComment = false;
        ++i;
      }
      continue;
    }
    if (!inText && c == u'/' && next == u'/') break;
    if (!inText && c == u'/' && next == u'*') {
      inBlockComment = true;
      ++i;
      continue;
    }
    // An escaped quote does not end the text. While inText holds, the "//" of a link is kept as
    // code, so a colour after it is still found.
    if (c == u'"' && (i == 0 || line.at(i - 1) != u'\\')) inText = !inText;
    code.append(c);
  }
  return code;
}

// Returns one entry for each offending line and for each file that cannot be opened; read grows
// only by the files opened, so the caller can tell a clean tree from a missing one.
QStringList findingsUnder(const QString& folder, int& read) {
  QStringList found;
  QDirIterator it(folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly)) {
      found << file + QStringLiteral(": cannot be read");
      continue;
    }
    ++read;
    // Declared per file, so a comment left open in one file cannot hide the code of the next.
    bool inBlockComment = false;
    int number = 0;
    while (!text.atEnd()) {
      ++number;
      const QString code = codeOf(QString::fromUtf8(text.readLine()), inBlockComment);
      if (const std::optional<QString> what = forbiddenIn(code)) {
        // The path is cut to the part below the folder, giving for example "menu/a.cpp:12: a named
        // colour".
        found << QStringLiteral("%1:%2: %3").arg(file.mid(folder.size() + 1)).arg(number).arg(*what);
      }
    }
  }
  return found;
}

}  // namespace

// The two tables try forbiddenIn and codeOf on single lines; the last case then applies both to
// the real sources.
class FeatureStylesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void theRuleTellsAColourFromCode_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("forbidden");
    QTest::newRow("a style sheet") << R"(card->setStyleSheet(QStringLiteral("color: red;"));)" << true;
    QTest::newRow("a hex text") << R"(const QString ink = QStringLiteral("#E2E8F0");)" << true;
    QTest::newRow("a short hex text") << R"(label->setText("#fff");)" << true;
    QTest::newRow("an ARGB number") << "constexpr QRgb amber = 0xFFB45309;" << true;
    QTest::newRow("an RGB number") << "QColor::fromRgb(0x5D6F6A)" << true;
    QTest::newRow("a QColor of numbers") << "QColor ink(QColor(15, 23, 42));" << true;
    QTest::newRow("a QColor of a name") << R"(QColor("teal"))" << true;
    QTest::newRow("a qRgb of numbers") << "const QRgb ink = qRgb(255, 0, 0);" << true;
    QTest::newRow("a named Qt colour") << "painter.setPen(Qt::red);" << true;
    // From here on come near misses that must pass, each close to the form one of the rules looks
    // for.
    QTest::newRow("a palette role") << "QColor::fromRgb(palette::warningText)" << false;
    QTest::newRow("an alpha byte") << "palette::withAlpha(palette::onAccent, 0x66)" << false;
    QTest::newRow("an invalid colour") << "new IconView(icon, 22, QColor(), content);" << false;
    QTest::newRow("a pixel's channels") << "qRgba(mean(sum[1], sum[0]), 0, 0, 255)" << false;
    QTest::newRow("an order number") << R"(title->setText("#1041");)" << false;
    QTest::newRow("a number of six digits") << "constexpr int limit = 100000;" << false;
  }
  void theRuleTellsAColourFromCode() {
    QFETCH(QString, line);
    QFETCH(bool, forbidden);
    QCOMPARE(forbiddenIn(line).has_value(), forbidden);
  }

  void commentsAreNotRead_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("forbidden");
    QTest::newRow("a trailing comment") << "int a = 1;  // was #E2E8F0" << false;
    QTest::newRow("a block comment") << "int a = 1; /* 0xFFB45309 */ int b = 2;" << false;
    QTest::newRow("a link in a text") << R"(open("https://x.test/#E2E8F0");)" << true;
  }
  void commentsAreNotRead() {
    QFETCH(QString, line);
    QFETCH(bool, forbidden);
    bool inBlockComment = false;
    QCOMPARE(forbiddenIn(codeOf(line, inBlockComment)).has_value(), forbidden);
    // The block comment row closes on its own line, so no open state may be left behind.
    QVERIFY(!inBlockComment);
  }

  void noFeatureWritesAStyleOrAColour() {
    int read = 0;
    const QStringList found = findingsUnder(QStringLiteral(CORVEL_SOURCE_DIR "/app/features"), read);
    QVERIFY(read > 100);  // the tree was found
    // All findings go into one failure message, so a single run lists every place to change.
    if (!found.isEmpty()) QFAIL(qPrintable(found.join(QLatin1Char('\n'))));
  }
};

CORVEL_TEST(FeatureStylesTest);
#include "tst_feature_styles.moc"
