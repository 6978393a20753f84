/*
 * Paints the Google mark as four filled paths, one for each colour. The path data is parsed once
 * and kept, and paint() maps its coordinates to the box through the painter's transform.
 */
#include "app/ui/painters/google_logo_painter.h"

#include "app/ui/painters/parse_svg_path.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace corvel {

namespace {

// One coloured region: path text in the syntax parseSvgPath() reads, and its ARGB fill.
struct Piece {
  const char* data;
  QRgb colour;
};

// A ring of outer radius 10 and inner radius 6.2 around (20, 20), cut into the mark's four
// colours, with the bar of the G on the right. The mark fills the square (10, 10)–(30, 30).
constexpr std::array<Piece, 4> pieces{{
    {"M20 18.1H29.818C30.449 21.361 29.42 24.722 27.071 27.071L24.384 24.384C25.08 23.688 25.6 22.837 25.902 "
     "21.9H20Z",
     0xFF4285F4},
    {"M27.071 27.071C24.873 29.269 21.777 30.32 18.695 29.914C15.612 29.509 12.894 27.692 11.34 25L14.631 "
     "23.1C15.594 24.769 17.28 25.895 19.191 26.147C21.102 26.399 23.021 25.747 24.384 24.384Z",
     0xFF34A853},
    {"M11.34 25C9.553 21.906 9.553 18.094 11.34 15L14.631 16.9C13.523 18.818 13.523 21.182 14.631 23.1Z", 0xFFFBBC05},
    {"M11.34 15C12.94 12.228 15.771 10.389 18.955 10.055C22.138 9.72 25.29 10.93 27.431 13.309L24.607 "
     "15.851C23.28 14.377 21.326 13.627 19.352 13.834C17.378 14.041 15.623 15.181 14.631 16.9Z",
     0xFFEA4335},
}};

// Parsed on the first call and shared by every later paint. The order follows pieces, since
// paint() pairs path and colour by index.
const std::array<QPainterPath, 4>& paths() {
  static const std::array<QPainterPath, 4> read = [] {
    std::array<QPainterPath, 4> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) out[i] = parseSvgPath(QString::fromLatin1(pieces[i].data));
    return out;
  }();
  return read;
}

}  // namespace

void GoogleLogoPainter::paint(QPainter& painter, const QSizeF& size) const {
  const qreal scale = std::min(size.width(), size.height()) / 20;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  // Applied to the points before the scale: in a 40 px box the scale is 2, so (10, 10) goes to (0,
  // 0) and (30, 30) to (40, 40). The clip below is therefore in path units too.
  painter.translate(-10, -10);
  painter.setClipRect(QRectF(QPointF(10, 10), QPointF(30, 30)), Qt::IntersectClip);
  painter.setPen(Qt::NoPen);
  for (std::size_t i = 0; i < pieces.size(); ++i) painter.fillPath(paths()[i], QColor::fromRgba(pieces[i].colour));
  painter.restore();
}

}  // namespace corvel
