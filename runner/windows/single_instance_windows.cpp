// The single instance on Windows: a named mutex tells a later start from the first, and a hidden
// beacon window of the first instance is what a later start finds and asks to bring the window
// forward. The beacon also hears the colourisation broadcast for the windows' look.

#include "runner/single_instance.h"

#include "platform/win32/console.h"
#include "platform/win32/instance_beacon.h"
#include "platform/win32/single_instance.h"
#include "runner/windows/window_look_windows.h"

#include <optional>
#include <string>

namespace corvel::runner {
namespace {

namespace win32 = platform::win32;

class WindowsSingleInstance final : public SingleInstance {
 public:
  explicit WindowsSingleInstance(const QString& key) : mutexName_(key.toStdWString()) {}

  // The "--hidden" rule of a later start reads the raw argument text, not the split arguments.
  Outcome claim(const QStringList&) override {
    mutex_.emplace(mutexName_.c_str());
    if (mutex_->anotherInstanceRuns()) {
      win32::handOffToRunningInstance(win32::argumentTextOf(GetCommandLineW()));
      mutex_.reset();
      return Outcome::handedOff;
    }
    look_.emplace();
    beacon_.emplace();
    beacon_->onActivateRequested = [this] {
      if (onActivateRequested) onActivateRequested();
    };
    beacon_->onColorizationChanged = [this] { look_->colorizationChanged(); };
    return Outcome::firstInstance;
  }

 private:
  std::wstring mutexName_;
  std::optional<win32::InstanceMutex> mutex_;  // held until the program ends
  std::optional<WindowLook> look_;
  std::optional<win32::InstanceBeacon> beacon_;
};

}  // namespace

std::unique_ptr<SingleInstance> createSingleInstance(const QString& key) {
  // The first Windows-only step of a start: output goes to the parent's console, or to a console of
  // our own when a debugger is attached.
  win32::attachConsoleAtStart();
  return std::make_unique<WindowsSingleInstance>(key);
}

}  // namespace corvel::runner
