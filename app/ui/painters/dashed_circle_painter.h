#pragma once
// The dashed outline of a box as a rounded rectangle whose corner radius is half its shorter
// side: a circle for a square, a pill otherwise. Dashes of 5 px with gaps of 4 px, 1.5 px wide.

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace corvel {

class DashedCirclePainter {
 public:
  static constexpr qreal strokeWidth = 1.5;
  static constexpr qreal dashLength = 5;
  static constexpr qreal gapLength = 4;

  explicit DashedCirclePainter(QColor colour) : colour_(colour) {}

  void paint(QPainter& painter, const QSizeF& size) const;
  bool shouldRepaint(const DashedCirclePainter& previous) const { return previous.colour_ != colour_; }

  // The outline and the dashes along it, in the box's coordinates.
  static QPainterPath outline(const QSizeF& size);
  static QPainterPath dashes(const QSizeF& size);

  QColor colour() const { return colour_; }

 private:
  QColor colour_;
};

}  // namespace corvel
