#pragma once
// Colour science of the Material design system's seed-colour rules: the CAM16 colour appearance
// model, HCT (hue, chroma, tone) colours and tonal palettes.

#include <QColor>

namespace corvel::material {

// A colour's CAM16 hue (degrees), chroma and lightness J under the default viewing conditions.
struct Cam16 {
  double hue = 0;
  double chroma = 0;
  double j = 0;
  double m = 0;      // colourfulness
  double jstar = 0;  // CAM16-UCS coordinates
  double astar = 0;
  double bstar = 0;

  static Cam16 fromColor(const QColor& color);
  static Cam16 fromJch(double j, double chroma, double hue);
  // The sRGB colour of these coordinates, each channel clipped to the gamut.
  QColor toColor() const;
  double distance(const Cam16& other) const;
};

// L* of a colour (CIELAB lightness, 0 to 100).
double lstarOf(const QColor& color);
// The grey of lightness L*.
QColor greyOfLstar(double lstar);

// The sRGB colour closest to the given hue and chroma at tone (L*) `tone`, chroma reduced until
// the colour fits the gamut.
QColor hctColor(double hue, double chroma, double tone);

// One hue and chroma at every tone.
struct TonalPalette {
  double hue;
  double chroma;
  QColor tone(double t) const { return hctColor(hue, chroma, t); }
};

}  // namespace corvel::material
