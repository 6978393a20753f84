// The single instance on Windows: a named mutex tells a later start from the first, and a hidden
// beacon window of the first instance is what a later start finds and asks to bring the window forward.
// The same beacon hears the colourisation broadcast, on which every top-level window's title bar
// follows the user's light or dark app mode again.

#include "runner/single_instance.h"

#include "platform/win32/console.h"
#include "platform/win32/dark_mode.h"
#include "platform/win32/instance_beacon.h"
#include "platform/win32/single_instance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <optional>
#include <string>

namespace corvel::runner {
namespace {

namespace win32 = platform::win32;

void applyDarkMode(QWindow* window) { win32::ApplyDarkModeFromSettings(reinterpret_cast<HWND>(window->winId())); }

// Gives each top-level window the user's title-bar mode as soon as its native window exists.
class DarkTitleBars : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
      auto* window = qobject_cast<QWindow*>(watched);
      if (window && window->isTopLevel()) applyDarkMode(window);
    }
    return false;
  }
};

class WindowsSingleInstance final : public SingleInstance {
 public:
  explicit WindowsSingleInstance(const QString& key) : mutexName_(key.toStdWString()) {}
  ~WindowsSingleInstance() override {
    if (qApp) qApp->removeEventFilter(&darkTitleBars_);
  }

  // The "--hidden" rule of a later start reads the raw argument text, not the split arguments.
  Outcome claim(const QStringList&) override {
    mutex_.emplace(mutexName_.c_str());
    if (mutex_->anotherInstanceRuns()) {
      win32::handOffToRunningInstance(win32::argumentTextOf(GetCommandLineW()));
      mutex_.reset();
      return Outcome::handedOff;
    }
    beacon_.emplace();
    beacon_->onActivateRequested = [this] {
      if (onActivateRequested) onActivateRequested();
    };
    beacon_->onColorizationChanged = [] {
      for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle()) applyDarkMode(window);
    };
    if (qApp) qApp->installEventFilter(&darkTitleBars_);
    return Outcome::firstInstance;
  }

 private:
  std::wstring mutexName_;
  std::optional<win32::InstanceMutex> mutex_;  // held until the program ends
  std::optional<win32::InstanceBeacon> beacon_;
  DarkTitleBars darkTitleBars_;
};

}  // namespace

std::unique_ptr<SingleInstance> createSingleInstance(const QString& key) {
  // The first Windows-only step of a start: output goes to the parent's console, or to a console of
  // our own when a debugger is attached.
  win32::attachConsoleAtStart();
  return std::make_unique<WindowsSingleInstance>(key);
}

}  // namespace corvel::runner
