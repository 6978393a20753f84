#pragma once
// The brand's mark in a 96-unit square: a rounded frame and four small squares, in the brand
// gradient and ink, or all white.

#include "app/ui/palette.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace corvel {

class BrandMarkPainter {
 public:
  static constexpr QRgb gradientStart = palette::brandGradient.start;
  static constexpr QRgb gradientEnd = palette::brandGradient.end;
  static constexpr QRgb ink = palette::text;
  static constexpr int whiteAccentAlpha = 140;

  explicit BrandMarkPainter(bool white) : white_(white) {}

  void paint(QPainter& painter, const QSizeF& size) const;
  bool shouldRepaint(const BrandMarkPainter& previous) const { return previous.white_ != white_; }

  bool isWhite() const { return white_; }

 private:
  bool white_;
};

}  // namespace corvel
