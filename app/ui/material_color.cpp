/*
 * Converts sRGB colours to and from CAM16 and finds the sRGB colour for a requested hue, chroma
 * and tone. Going in, channels are linearized, turned into XYZ, adapted to the white point and
 * compressed into hue, chroma and J; toColor() undoes those steps in reverse order. hctColor()
 * bisects chroma, and for each chroma tried findCamByJ() bisects J until the clipped colour has
 * the wanted L*. Both directions share one set of viewing conditions and mirrored constants, so a
 * constant changed in one must change in the other too.
 */
#include "app/ui/material_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace corvel::material {
namespace {

using Vec3 = std::array<double, 3>;

constexpr double kE = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;
constexpr Vec3 whitePoint{95.047, 100.0, 108.883};

// Both branches give 6/29 at t = kE, so the curve has no step where they meet.
double labF(double t) { return t > kE ? std::cbrt(t) : (kKappa * t + 16) / 116; }
double labInvF(double ft) {
  const double ft3 = ft * ft * ft;
  return ft3 > kE ? ft3 : (116 * ft - 16) / kKappa;
}
// Luminance Y on the 0 to 100 scale of whitePoint: L* 50 gives (66/116)³ · 100, about 18.4.
double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }

double linearized(int channel) {
  const double normalized = channel / 255.0;
  const double linear = normalized <= 0.040449936 ? normalized / 12.92 : std::pow((normalized + 0.055) / 1.055, 2.4);
  return linear * 100.0;
}

// Out-of-gamut input ends here: a negative component takes the linear branch, so pow never sees
// it, and is clamped to 0; anything above 100 becomes 255.
int delinearized(double component) {
  const double normalized = component / 100.0;
  const double value = normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
  return std::clamp(static_cast<int>(std::lround(value * 255.0)), 0, 255);
}

Vec3 xyzOf(const QColor& color) {
  const double r = linearized(color.red());
  const double g = linearized(color.green());
  const double b = linearized(color.blue());
  return {0.41233895 * r + 0.35762064 * g + 0.18051042 * b, 0.2126 * r + 0.7152 * g + 0.0722 * b,
          0.01932141 * r + 0.11916382 * g + 0.95034478 * b};
}

QColor colorOfXyz(const Vec3& xyz) {
  const double r = 3.2413774792388685 * xyz[0] - 1.5376652402851851 * xyz[1] - 0.49885366846268053 * xyz[2];
  const double g = -0.9691452513005321 * xyz[0] + 1.8758853451067872 * xyz[1] + 0.04156585616912061 * xyz[2];
  const double b = 0.05562093689691305 * xyz[0] - 0.20395524564742123 * xyz[1] + 1.0571799111220335 * xyz[2];
  return QColor(delinearized(r), delinearized(g), delinearized(b));
}

double sanitizeDegrees(double degrees) {
  // fmod keeps the sign of its argument, so -30 stays -30 and is lifted to 330, while 420 becomes
  // 60.
  degrees = std::fmod(degrees, 360.0);
  return degrees < 0 ? degrees + 360.0 : degrees;
}

double signum(double x) { return x < 0 ? -1.0 : x > 0 ? 1.0 : 0.0; }

// The default viewing conditions: D65, adapting luminance of a mid-grey at 200/π lux, average
// surround, background at L* 50.
struct ViewingConditions {
  double n, aw, nbb, ncb, c, nc, fl, flRoot, z;
  Vec3 rgbD;

  static const ViewingConditions& standard() {
    static const ViewingConditions conditions = make();
    return conditions;
  }

  static ViewingConditions make() {
    const double adaptingLuminance = (200.0 / std::numbers::pi) * yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;
    const Vec3& xyz = whitePoint;
    const double rW = xyz[0] * 0.401288 + xyz[1] * 0.650173 + xyz[2] * -0.051461;
    const double gW = xyz[0] * -0.250268 + xyz[1] * 1.204414 + xyz[2] * 0.045854;
    const double bW = xyz[0] * -0.002079 + xyz[1] * 0.048952 + xyz[2] * 0.953127;
    // Surround 2.0 makes f 1.0, so c below is 0.59 + 0.10 · 1.0 = 0.69.
    const double f = 0.8 + surround / 10.0;
    const double c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0) : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
    double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    const double nc = f;
    // At d = 0 each factor is 1 and nothing is adapted; at d = 1 white comes out as 100 in all
    // three channels.
    const Vec3 rgbD{d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d, d * (100.0 / bW) + 1.0 - d};
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    const double n = yFromLstar(backgroundLstar) / whitePoint[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);
    const double ncb = nbb;
    const Vec3 rgbAFactors{std::pow(fl * rgbD[0] * rW / 100.0, 0.42), std::pow(fl * rgbD[1] * gW / 100.0, 0.42),
                           std::pow(fl * rgbD[2] * bW / 100.0, 0.42)};
    const Vec3 rgbA{400.0 * rgbAFactors[0] / (rgbAFactors[0] + 27.13),
                    400.0 * rgbAFactors[1] / (rgbAFactors[1] + 27.13),
                    400.0 * rgbAFactors[2] / (rgbAFactors[2] + 27.13)};
    // White's own achromatic response. fromColor() divides by it, which puts white at a J of about
    // 100.
    const double aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;
    // Aggregate initialisation goes by position, so these values must stay in the order in which
    // the fields are declared.
    return {n, aw, nbb, ncb, c, nc, fl, std::pow(fl, 0.25), z, rgbD};
  }
};

// Needs hue, chroma and j to be set already, so both factories call it last.
void fillUcs(Cam16& cam) {
  const ViewingConditions& vc = ViewingConditions::standard();
  cam.m = cam.chroma * vc.flRoot;
  // Leaves 0 and 100 where they are and lifts the middle: J 50 gives 85 / 1.35, about 63.
  cam.jstar = (1.0 + 100.0 * 0.007) * cam.j / (1.0 + 0.007 * cam.j);
  const double mstar = 1.0 / 0.0228 * std::log1p(0.0228 * cam.m);
  const double hueRadians = cam.hue * std::numbers::pi / 180.0;
  cam.astar = mstar * std::cos(hueRadians);
  cam.bstar = mstar * std::sin(hueRadians);
}

// The CAM16 colour of the given J, chroma and hue whose tone is closest to `tone`, when one within
// the gamut matches closely enough.
std::optional<Cam16> findCamByJ(double hue, double chroma, double tone) {
  double low = 0.0;
  double high = 100.0;
  double bestdL = 1000.0;
  double bestdE = 1000.0;
  std::optional<Cam16> best;
  // Halving relies on tone rising with J. 100 / 2^14 is the first width under 0.01, so there are
  // at most 14 passes.
  while (std::abs(low - high) > 0.01) {
    const double mid = low + (high - low) / 2;
    const QColor clipped = Cam16::fromJch(mid, chroma, hue).toColor();
    const double clippedLstar = lstarOf(clipped);
    const double dL = std::abs(tone - clippedLstar);
    if (dL < 0.2) {
      const Cam16 camClipped = Cam16::fromColor(clipped);
      // The second colour has the candidate's own J and chroma and only the requested hue, so dE
      // measures how far clipping turned the hue; chroma lost to clipping is not counted.
      const double dE = camClipped.distance(Cam16::fromJch(camClipped.j, camClipped.chroma, hue));
      // Among candidates within 0.2 of the tone the least dE wins, and a tie goes to the later
      // one.
      if (dE <= 1.0 && dE <= bestdE) {
        bestdL = dL;
        bestdE = dE;
        best = camClipped;
      }
    }
    if (bestdL == 0 && bestdE == 0) break;
    if (clippedLstar < tone) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return best;
}

}  // namespace

Cam16 Cam16::fromColor(const QColor& color) {
  const ViewingConditions& vc = ViewingConditions::standard();
  const Vec3 xyz = xyzOf(color);
  const double rC = 0.401288 * xyz[0] + 0.650173 * xyz[1] - 0.051461 * xyz[2];
  const double gC = -0.250268 * xyz[0] + 1.204414 * xyz[1] + 0.045854 * xyz[2];
  const double bC = -0.002079 * xyz[0] + 0.048952 * xyz[1] + 0.953127 * xyz[2];
  const double rD = vc.rgbD[0] * rC;
  const double gD = vc.rgbD[1] * gC;
  const double bD = vc.rgbD[2] * bC;
  // The magnitude is compressed and the sign put back afterwards, since pow with a fractional
  // exponent gives NaN for a negative base.
  const double rAF = std::pow(vc.fl * std::abs(rD) / 100.0, 0.42);
  const double gAF = std::pow(vc.fl * std::abs(gD) / 100.0, 0.42);
  const double bAF = std::pow(vc.fl * std::abs(bD) / 100.0, 0.42);
  const double rA = signum(rD) * 400.0 * rAF / (rAF + 27.13);
  const double gA = signum(gD) * 400.0 * gAF / (gAF + 27.13);
  const double bA = signum(bD) * 400.0 * bAF / (bAF + 27.13);
  const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
  const double b = (rA + gA - 2.0 * bA) / 9.0;
  const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
  const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
  const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / std::numbers::pi);
  const double ac = p2 * vc.nbb;
  const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
  // Adding 360 leaves the cosine below unchanged, which is why toColor() gets the same eHue from
  // the plain hue.
  const double huePrime = hue < 20.14 ? hue + 360 : hue;
  const double eHue = 0.25 * (std::cos(huePrime * std::numbers::pi / 180.0 + 2.0) + 3.8);
  const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
  // The 0.305 keeps the divisor above zero for black, whose responses are all 0; t and chroma then
  // come out as 0.
  const double t = p1 * std::hypot(a, b) / (u + 0.305);
  const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
  Cam16 cam;
  cam.hue = hue;
  cam.chroma = alpha * std::sqrt(j / 100.0);
  cam.j = j;
  fillUcs(cam);
  return cam;
}

Cam16 Cam16::fromJch(double j, double chroma, double hue) {
  Cam16 cam;
  cam.j = j;
  cam.chroma = chroma;
  cam.hue = hue;
  fillUcs(cam);
  return cam;
}

QColor Cam16::toColor() const {
  const ViewingConditions& vc = ViewingConditions::standard();
  // J = 0 would divide by zero, so it takes alpha 0 as greys do, which makes t, a and b 0 and
  // leaves a neutral colour.
  const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
  const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
  const double hRad = hue * std::numbers::pi / 180.0;
  const double eHue = 0.25 * (std::cos(hRad + 2.0) + 3.8);
  const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
  const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
  const double p2 = ac / vc.nbb;
  const double hSin = std::sin(hRad);
  const double hCos = std::cos(hRad);
  const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
  const double a = gamma * hCos;
  const double b = gamma * hSin;
  // Solves the equations for p2, a and b in fromColor() for the three responses; with a = b = 0
  // each is 460 · p2 / 1403.
  const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
  const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
  const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
  auto unadapt = [&](double adapted, double d) {
    // Inverts 400x / (x + 27.13). Past 400 the quotient turns negative, and max then hands pow a 0
    // instead.
    const double base = std::max(0.0, 27.13 * std::abs(adapted) / (400.0 - std::abs(adapted)));
    return signum(adapted) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42) / d;
  };
  const double rF = unadapt(rA, vc.rgbD[0]);
  const double gF = unadapt(gA, vc.rgbD[1]);
  const double bF = unadapt(bA, vc.rgbD[2]);
  const Vec3 xyz{1.86206786 * rF - 1.01125463 * gF + 0.14918677 * bF,
                 0.38752654 * rF + 0.62144744 * gF - 0.00897398 * bF,
                 -0.01584150 * rF - 0.03412294 * gF + 1.04996444 * bF};
  return colorOfXyz(xyz);
}

double Cam16::distance(const Cam16& other) const {
  const double dJ = jstar - other.jstar;
  const double dA = astar - other.astar;
  const double dB = bstar - other.bstar;
  // Reads only the UCS fields, so both colours must have been through fillUcs(). A result of 1.0
  // stands for a straight-line distance of about 0.58.
  return 1.41 * std::pow(std::sqrt(dJ * dJ + dA * dA + dB * dB), 0.63);
}

double lstarOf(const QColor& color) { return 116.0 * labF(xyzOf(color)[1] / 100.0) - 16.0; }

QColor greyOfLstar(double lstar) {
  // L* 50 gives Y 18.4 and so channel value 119.
  const int component = delinearized(yFromLstar(lstar));
  return QColor(component, component, component);
}

QColor hctColor(double hue, double chroma, double tone) {
  // The rounding decides near the ends: tone 99.6 goes straight to grey, while 99.4 is still
  // searched.
  if (chroma < 1.0 || std::round(tone) <= 0.0 || std::round(tone) >= 100.0) return greyOfLstar(tone);
  hue = sanitizeDegrees(hue);
  // The highest chroma up to the one asked for that has a colour at this tone.
  double high = chroma;
  double mid = chroma;
  double low = 0.0;
  bool firstLoop = true;
  std::optional<Cam16> answer;
  // From chroma 48 it takes seven halvings to get below 0.4 (48 / 128 = 0.375).
  while (std::abs(low - high) >= 0.4) {
    const std::optional<Cam16> possible = findCamByJ(hue, mid, tone);
    // The full chroma is tried first and, if it fits, returned without a search. Otherwise `high`
    // already holds it as the failing bound, so only `mid` has to move.
    if (firstLoop) {
      if (possible) return possible->toColor();
      firstLoop = false;
      mid = low + (high - low) / 2.0;
      continue;
    }
    if (!possible) {
      high = mid;
    } else {
      answer = possible;
      low = mid;
    }
    mid = low + (high - low) / 2.0;
  }
  // Without a single hit the hue is given up and the tone kept.
  return answer ? answer->toColor() : greyOfLstar(tone);
}

}  // namespace corvel::material
