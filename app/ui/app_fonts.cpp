/*
 * Registers the bundled font files with Qt and builds fonts from them by pixel size and weight.
 * appFont triggers the registration itself, so callers need no set-up call, and the static in
 * loadAppFonts keeps the first result for later calls.
 */
#include "app/ui/app_fonts.h"

#include "app/core/log/debug_log.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

namespace corvel {
namespace {

constexpr const char* fontFiles[] = {
    ":/assets/fonts/BeVietnamPro_500Medium.ttf", ":/assets/fonts/BeVietnamPro_600SemiBold.ttf",
    ":/assets/fonts/BeVietnamPro_700Bold.ttf",   ":/assets/fonts/BeVietnamPro_800ExtraBold.ttf",
    ":/assets/icons/MaterialIcons-Regular.ttf",
};

bool registerFonts() {
  // One missing file does not stop the rest from loading; it is logged and turns the result false.
  bool all = true;
  for (const char* file : fontFiles) {
    if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
      debugLog("[ui] ", QStringLiteral("không nạp được phông ") + QString::fromLatin1(file));
      all = false;
    }
  }
  QFont::insertSubstitution(QString::fromLatin1(appFontFamily), QString::fromLatin1(bundledFontFamily));
  return all;
}

}  // namespace

bool loadAppFonts() {
  static const bool loaded = registerFonts();
  return loaded;
}

// The limits lie midway between the faces: 400 and 549 give 500, 550 gives 600, and 750 or more
// gives 800.
int appFaceWeight(int weight) {
  if (weight < 550) return 500;
  if (weight < 650) return 600;
  if (weight < 750) return 700;
  return 800;
}

QFont appFont(qreal pixelSize, int weight) {
  loadAppFonts();
  QFont font(QString::fromLatin1(bundledFontFamily));
  if (pixelSize == static_cast<int>(pixelSize)) {
    font.setPixelSize(static_cast<int>(pixelSize));
  } else {
    // QFont keeps pixel sizes whole; a fractional size goes through points at the screen's
    // logical dots per inch, which is how Qt turns points back into logical pixels.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // For example, 13.5 px at 96 dpi becomes 13.5 * 72 / 96 = 10.125 points.
    font.setPointSizeF(pixelSize * 72.0 / (dpi > 0 ? dpi : 96.0));
  }
  font.setWeight(static_cast<QFont::Weight>(appFaceWeight(weight)));
  return font;
}

}  // namespace corvel
