/*
 * Checks the path helpers by turning their output into something that can be compared. Parsed path
 * data goes through describe(), which writes a QPainterPath as text, so a row states the exact
 * elements it expects. Dashing and trimming are tried on straight lines whose lengths can be
 * worked out by hand, and the pill outline is measured with lengthOf(), because its curves have no
 * such simple numbers. The Google mark is painted into an offscreen image, which checks that it
 * paints without an error and not how it looks.
 */
#include "app/ui/painters/dashed_circle_painter.h"
#include "app/ui/painters/google_logo_painter.h"
#include "app/ui/painters/parse_svg_path.h"
#include "app/ui/painters/path_contours.h"
#include "tests/support/test_main.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>

using namespace corvel;

namespace {

// "M x y", "L x y" and "C x1 y1 x2 y2 x y" for each element of the path.
QString describe(const QPainterPath& path) {
  QStringList parts;
  // Six significant digits absorb rounding noise: 4.9999999 prints as 5, so rows can give round
  // numbers.
  const auto num = [](qreal v) { return QString::number(v, 'g', 6); };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement: parts << QStringLiteral("M %1 %2").arg(num(e.x), num(e.y)); break;
      case QPainterPath::LineToElement: parts << QStringLiteral("L %1 %2").arg(num(e.x), num(e.y)); break;
      case QPainterPath::CurveToElement: {
        // QPainterPath stores a cubic as three elements: this one holds the first control point,
        // and the two data elements after it hold the second control point and the end point. Both
        // are read here and then skipped, so the loop goes on with the element after the curve.
        const QPainterPath::Element c2 = path.elementAt(i + 1);
        const QPainterPath::Element end = path.elementAt(i + 2);
        parts << QStringLiteral("C %1 %2 %3 %4 %5 %6")
                     .arg(num(e.x), num(e.y), num(c2.x), num(c2.y), num(end.x), num(end.y));
        i += 2;
        break;
      }
      case QPainterPath::CurveToDataElement: break;
    }
  }
  // An empty path gives an empty string, which the "empty" row relies on.
  return parts.join(QLatin1Char(','));
}

qreal lengthOf(const QPainterPath& path) {
  qreal total = 0;
  // Curves are flattened to short chords, so the sum is a close approximation of the true length.
  // Each subpath is its own polygon, which keeps the gaps between dashes out of the total.
  for (const QPolygonF& polygon : path.toSubpathPolygons()) {
    for (qsizetype i = 1; i < polygon.size(); ++i) total += QLineF(polygon[i - 1], polygon[i]).length();
  }
  return total;
}

}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data.
class PaintersTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void readsPathData_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("elements");
    // Closing shows up as a line back to the start, hence the last L 0 0.
    QTest::newRow("repeated pair after L, closed") << "M0 0L10 0 10 10Z"
                                                   << "M 0 0,L 10 0,L 10 10,L 0 0";
    QTest::newRow("pairs after M draw lines") << "M1 1 2 2 3 3"
                                              << "M 1 1,L 2 2,L 3 3";
    QTest::newRow("commas, signs, fractions, exponents") << "M-.5,-1e1H3V4.25"
                                                         << "M -0.5 -10,L 3 -10,L 3 4.25";
    // A minus sign or a second decimal point ends one number and starts the next: 1-2 is 1 and -2,
    // .5.5 is 0.5 and 0.5.
    QTest::newRow("numbers run together") << "M1-2L.5.5"
                                          << "M 1 -2,L 0.5 0.5";
    QTest::newRow("cubic, repeated") << "M0 0C1 2 3 4 5 6 7 8 9 10 11 12"
                                     << "M 0 0,C 1 2 3 4 5 6,C 7 8 9 10 11 12";
    QTest::newRow("H and V keep the other coordinate") << "M2 3H7V9H1"
                                                       << "M 2 3,L 7 3,L 7 9,L 1 9";
    QTest::newRow("empty") << ""
                           << "";
  }
  void readsPathData() {
    QFETCH(QString, data);
    QFETCH(QString, elements);
    QCOMPARE(describe(parseSvgPath(data)), elements);
  }

  void refusesWhatItCannotRead_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("message");
    QTest::newRow("relative move") << "m0 0" << QStringLiteral("lệnh path không hỗ trợ: m");
    QTest::newRow("relative after absolute") << "M0 0l1 1" << QStringLiteral("lệnh path không hỗ trợ: l");
    QTest::newRow("other letter") << "M0 0Q1 1 2 2" << QStringLiteral("lệnh path không hỗ trợ: Q");
    // Nothing follows the colon because no command is in force. The next row expects the same
    // after Z, which takes no numbers and is not repeated by them.
    QTest::newRow("number before any command") << "10 10" << QStringLiteral("lệnh path không hỗ trợ: ");
    QTest::newRow("number after Z") << "M0 0Z 5 5" << QStringLiteral("lệnh path không hỗ trợ: ");
    QTest::newRow("M without y") << "M10" << QStringLiteral("path thiếu số sau lệnh M");
    QTest::newRow("short cubic") << "M0 0C1 2 3" << QStringLiteral("path thiếu số sau lệnh C");
    QTest::newRow("letter where a number belongs") << "M0 0L1Z" << QStringLiteral("path thiếu số sau lệnh L");
    QTest::newRow("command at the end") << "M0 0H" << QStringLiteral("path thiếu số sau lệnh H");
  }
  void refusesWhatItCannotRead() {
    QFETCH(QString, data);
    QFETCH(QString, message);
    try {
      parseSvgPath(data);
      QFAIL("no error");
    } catch (const SvgPathFormatError& error) {
      QCOMPARE(error.message(), message);
      QCOMPARE(error.source(), data);
      // what() has to carry the message as UTF-8, or the Vietnamese letters would not come back
      // the same.
      QCOMPARE(QString::fromUtf8(error.what()), message);
    }
  }

  void dashesAlongEachContour() {
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(20, 0);
    // 0–5, 9–14 and the last dash cut at the end: 18–20.
    QCOMPARE(describe(dashContours(line, 5, 4)), QStringLiteral("M 0 0,L 5 0,M 9 0,L 14 0,M 18 0,L 20 0"));

    const QSizeF pill(100, 30);
    const QPainterPath outline = DashedCirclePainter::outline(pill);
    const QPainterPath dashes = DashedCirclePainter::dashes(pill);
    const qreal perimeter = lengthOf(outline);
    const int count = static_cast<int>(dashes.toSubpathPolygons().size());
    // A dash of 5 and a gap of 4 repeat every 9, and a started period already shows a dash, so the
    // count rounds up. For the line of 20 above, ceil(20 / 9) is 3.
    QCOMPARE(count, static_cast<int>(std::ceil(perimeter / 9)));
    // Full periods give 5 each and the remainder gives at most 5. For the line of 20 that is 2 * 5
    // + min(5, 2) = 12. The tolerance covers the flattening of the curved ends.
    QVERIFY(std::abs(lengthOf(dashes) - (std::floor(perimeter / 9) * 5 + std::min(5.0, std::fmod(perimeter, 9.0)))) <
            0.5);
    // A pill: ends rounded by half the height, the stroke kept inside the box.
    QVERIFY(QRectF(QPointF(0, 0), pill).contains(outline.boundingRect()));
    // Near the corner of the box but outside the rounded end: with radius 15 around (15, 15), this
    // point is about 19.5 away.
    QVERIFY(!outline.contains(QPointF(1.2, 1.2)));
    QVERIFY(outline.contains(QPointF(50, 15)));
  }

  void trimsFromTheStart() {
    QPainterPath tick;
    tick.moveTo(0, 0);
    tick.lineTo(10, 0);
    tick.lineTo(10, 10);
    // The tick is 20 long in all, so 0.25 keeps 5 and 0.75 keeps 15: the whole first leg and 5 of
    // the second. A fraction above 1 keeps the whole path, and 0 keeps nothing.
    QCOMPARE(describe(trimContours(tick, 0.25)), QStringLiteral("M 0 0,L 5 0"));
    QCOMPARE(describe(trimContours(tick, 0.75)), QStringLiteral("M 0 0,L 10 0,L 10 5"));
    QCOMPARE(describe(trimContours(tick, 2)), QStringLiteral("M 0 0,L 10 0,L 10 10"));
    QVERIFY(trimContours(tick, 0).isEmpty());
  }

  void googleMarkPathDataReads() {
    // The mark's path data is read on first paint; a fault there would throw.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    GoogleLogoPainter().paint(painter, QSizeF(40, 40));
    QVERIFY(painter.end());
  }
};
CORVEL_TEST(PaintersTest);

#include "tst_painters.moc"
