#pragma once
// Paints one frame of a page change from snapshots of the two pages. Widgets cannot scale or fade a
// live widget tree, so a page change is painted from grab()s.

#include "platform/router/route.h"

#include <QPixmap>
#include <QRectF>

class QPainter;

namespace corvel::platform {

// `value` runs from 0 to 1 while a page comes in and from 1 to 0 while it leaves (`reverse`).
// `below` is the page that is covered (forward) or revealed (reverse); `above` is the page that comes
// in (forward) or leaves (reverse).
void paintPageTransition(QPainter& painter, const QRectF& area, const PageTransition& transition, qreal value,
                         bool reverse, const QPixmap& below, const QPixmap& above);

}  // namespace corvel::platform
