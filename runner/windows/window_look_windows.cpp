/*
 * Gives the program's windows their icon and a title bar in the user's colour mode. The
 * constructor sets the application icon and installs the object as a filter on the application's
 * events. From then on a top-level window is styled when its platform surface is created, and
 * colorizationChanged styles the existing ones again.
 */
#include "runner/windows/window_look_windows.h"

#include "platform/win32/dark_mode.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace corvel::runner {
namespace {

constexpr int kProgramIconId = 101;
constexpr int kProgramIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

void applyDarkMode(QWindow* window) {
  platform::win32::ApplyDarkModeFromSettings(reinterpret_cast<HWND>(window->winId()));
}

QIcon programIcon() {
  QIcon icon;
  const HINSTANCE program = GetModuleHandleW(nullptr);
  for (const int size : kProgramIconSizes) {
    auto* handle = static_cast<HICON>(
        LoadImageW(program, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!handle) continue;
    icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(handle)));
    // Loaded without LR_SHARED, so the handle must be destroyed here; the QImage holds its own
    // copy of the pixels.
    DestroyIcon(handle);
  }
  return icon;
}

}  // namespace

WindowLook::WindowLook() {
  if (QGuiApplication::windowIcon().isNull()) QGuiApplication::setWindowIcon(programIcon());
  if (qApp) qApp->installEventFilter(this);
}

WindowLook::~WindowLook() {
  if (qApp) qApp->removeEventFilter(this);
}

void WindowLook::colorizationChanged() {
  // winId() would create a missing native window, so windows without one are left to eventFilter.
  for (QWindow* window : QGuiApplication::topLevelWindows())
    if (window->handle()) applyDarkMode(window);
}

bool WindowLook::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::PlatformSurface &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
    auto* window = qobject_cast<QWindow*>(watched);
    if (window && window->isTopLevel()) applyDarkMode(window);
  }
  return false;
}

}  // namespace corvel::runner
