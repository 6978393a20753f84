/*
 * Reads the primary screen's measures from Qt at each call.
 */
#include "platform/services/qt_screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvel::platform {

DisplayInfo QtScreenInfo::primaryDisplay() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the caller gets an invalid size, a null area and scale factor 1.
  if (!screen) return {};
  return {screen->size(), screen->availableGeometry(), screen->devicePixelRatio()};
}

}  // namespace corvel::platform
