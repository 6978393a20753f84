/*
 * Computes derived colours in 8-bit integer channels: one function scales a colour's alpha, the
 * other lays a colour over another.
 */
#include "app/ui/palette.h"

#include <algorithm>
#include <cmath>

namespace corvel {

QColor withOpacity(QRgb rgb, double opacity) { return withOpacity(QColor::fromRgba(rgb), opacity); }

QColor withOpacity(const QColor& color, double opacity) {
  // An 8-bit alpha, so that the composites below come out the same on every platform.
  QColor result = color;
  // The colour's own alpha is scaled, not replaced: alpha 128 at opacity 0.5 gives 64.
  result.setAlpha(static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * color.alpha())));
  return result;
}

QColor compositeOver(const QColor& top, const QColor& bottom) {
  const int alpha = top.alpha();
  // Also keeps outAlpha below at 1 or more, so the division cannot be by zero.
  if (alpha == 0) return bottom;
  const int inverse = 255 - alpha;
  if (bottom.alpha() == 255) {
    auto channel = [&](int t, int b) { return (alpha * t + inverse * b) / 255; };
    return QColor(channel(top.red(), bottom.red()), channel(top.green(), bottom.green()),
                  channel(top.blue(), bottom.blue()));
  }
  // Two layers of alpha 128: 128 * 127 / 255 = 63 shows through, so outAlpha is 191.
  const int backAlpha = bottom.alpha() * inverse / 255;
  const int outAlpha = alpha + backAlpha;
  auto channel = [&](int t, int b) { return (t * alpha + b * backAlpha) / outAlpha; };
  return QColor(channel(top.red(), bottom.red()), channel(top.green(), bottom.green()),
                channel(top.blue(), bottom.blue()), outAlpha);
}

}  // namespace corvel
