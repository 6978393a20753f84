#pragma once
// The app's entry point as the runner sees it.

#include <QCoroTask>
#include <QStringList>
#include <memory>

class QWidget;

namespace corvel {
namespace platform {
class PlatformRegistry;
}

// What the runner hands the app at start.
struct AppLaunch {
  QStringList arguments;                           // program path dropped, order kept
  platform::PlatformRegistry* platform = nullptr;  // the platform services, created lazily
};

// The running app. It owns the app's state for the life of the process; the runner places its root
// view in the main window (which then owns the widget) and destroys this after the window.
class RunningApp {
 public:
  virtual ~RunningApp() = default;
  virtual QWidget* rootView() const = 0;
};

// Starts the app. Completes once the root view is built; throws when start-up fails.
[[nodiscard]] QCoro::Task<std::unique_ptr<RunningApp>> appMain(AppLaunch launch);

}  // namespace corvel
