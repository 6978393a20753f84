/*
 * Cuts paths by length, for partly drawn strokes and for dashes. Curves are first flattened into
 * polygons, one for each subpath, and appendPiece() copies the wanted stretch of each polygon into
 * the result.
 */
#include "app/ui/painters/path_contours.h"

#include <QLineF>
#include <QPolygonF>
#include <algorithm>
#include <vector>

namespace corvel {

namespace {

qreal lengthOf(const QPolygonF& contour) {
  qreal total = 0;
  for (qsizetype i = 1; i < contour.size(); ++i) total += QLineF(contour[i - 1], contour[i]).length();
  return total;
}

// Appends the part of the contour between the lengths from and to as one open stroke.
void appendPiece(QPainterPath& out, const QPolygonF& contour, qreal from, qreal to) {
  if (to <= from) return;
  qreal walked = 0;
  bool started = false;
  for (qsizetype i = 1; i < contour.size(); ++i) {
    const QLineF segment(contour[i - 1], contour[i]);
    const qreal length = segment.length();
    const qreal segmentEnd = walked + length;
    // Skips segments before the piece, and those of zero length, which would divide by zero below.
    if (length > 0 && segmentEnd > from) {
      // For a segment covering lengths 10 to 20 and a piece from 12 to 17, the points lie at 0.2
      // and 0.7 of the segment.
      const qreal a = std::max(from, walked);
      const qreal b = std::min(to, segmentEnd);
      if (!started) {
        out.moveTo(segment.pointAt((a - walked) / length));
        started = true;
      }
      out.lineTo(segment.pointAt((b - walked) / length));
    }
    walked = segmentEnd;
    if (walked >= to) break;
  }
}

}  // namespace

QPainterPath trimContours(const QPainterPath& path, qreal fraction) {
  fraction = std::clamp(fraction, qreal(0), qreal(1));
  QPainterPath out;
  if (fraction <= 0) return out;
  for (const QPolygonF& contour : path.toSubpathPolygons()) {
    // Each contour is cut by its own length, so all of them grow together.
    appendPiece(out, contour, 0, lengthOf(contour) * fraction);
  }
  return out;
}

QPainterPath dashContours(const QPainterPath& path, qreal dash, qreal gap) {
  QPainterPath out;
  if (dash <= 0) return out;
  // A negative gap counts as 0, so each step moves forward by at least the dash and the loop ends.
  // A contour of length 20 with 5 and 4 gives 0–5, 9–14 and a shortened 18–20.
  const qreal period = dash + std::max(gap, qreal(0));
  for (const QPolygonF& contour : path.toSubpathPolygons()) {
    const qreal total = lengthOf(contour);
    for (qreal start = 0; start < total; start += period) {
      appendPiece(out, contour, start, std::min(start + dash, total));
    }
  }
  return out;
}

}  // namespace corvel
