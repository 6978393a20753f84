#pragma once
// Pieces of a path's contours, measured along each contour from its start (curves are
// flattened first).

#include <QPainterPath>

namespace corvel {

// Of each contour, the part from its start to fraction (clamped to [0, 1]) of its length.
QPainterPath trimContours(const QPainterPath& path, qreal fraction);

// Along each contour from its start, dashes of dash length separated by gaps of gap length; the
// last dash is cut at the contour's end.
QPainterPath dashContours(const QPainterPath& path, qreal dash, qreal gap);

}  // namespace corvel
