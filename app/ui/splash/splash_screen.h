#pragma once
// The splash screen: the brand mark (72), the wordmark (28), the subtitle "Nhân viên" and a loader,
// as one column centred in the screen. The loader is three dots bouncing in turn, or three still
// dots when animations are disabled for the screen (decided when it is built).

#include "app/ui/palette.h"

#include <QColor>
#include <QRgb>
#include <QWidget>

namespace corvel {

class SplashScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int markSize = 72;
  static constexpr int wordmarkSize = 28;
  static constexpr int gapAfterMark = 18;
  static constexpr int gapAfterWordmark = 6;
  static constexpr int gapAfterSubtitle = 28;
  static constexpr int subtitlePixelSize = 14;
  static constexpr QRgb subtitleColor = palette::mutedText;
  static constexpr QRgb loaderColor = palette::accent;
  static constexpr int loaderSize = 26;
  static constexpr int stillDotDiameter = 8;
  static constexpr int stillDotMargin = 3;

  // The same text in both languages.
  static QString subtitle() { return QStringLiteral("Nhân viên"); }

  explicit SplashScreen(QWidget* parent = nullptr);
};

}  // namespace corvel
