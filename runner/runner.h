#pragma once
// The program around the app: one instance per user, the main window, the platform services, and the
// app's entry point. The window is shown maximised in the event-loop turn after the entry point has
// returned its running app, unless one argument is exactly "--hidden".

#include "app/root/app_entry.h"
#include "runner/single_instance.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

namespace corvel::platform {
class PlatformRegistry;
}

namespace corvel::runner {

class MainWindow;

using AppEntry = QCoro::Task<std::unique_ptr<RunningApp>> (*)(AppLaunch);

class Runner final : public QObject {
  Q_OBJECT
 public:
  Runner(QStringList arguments, std::unique_ptr<SingleInstance> singleInstance, AppEntry entry = &appMain);
  ~Runner() override;

  // Claims the single instance, makes the main window and the platform services and starts the app.
  // Returns the exit code when the program ends at once (another instance runs); otherwise nothing,
  // and finished() tells the exit code later.
  std::optional<int> start();

  // The main window; null once it is destroyed.
  QWidget* window() const;
  platform::PlatformRegistry& platform() const { return *registry_; }

 Q_SIGNALS:
  // 0 once the window is destroyed; 1 when the app could not start. Emitted once.
  void finished(int exitCode);

 private:
  [[nodiscard]] QCoro::Task<void> startApp();
  void showAfterFirstView();
  void finish(int exitCode);

  QStringList arguments_;
  std::unique_ptr<SingleInstance> singleInstance_;
  AppEntry entry_;
  std::shared_ptr<platform::PlatformRegistry> registry_;  // shared with a start-up still under way
  QPointer<MainWindow> window_;
  std::unique_ptr<RunningApp> app_;
  std::optional<QCoro::Task<void>> starting_;
  bool finished_ = false;
};

// The whole program, in a QApplication that exists already: returns the exit code.
int run(const QStringList& arguments, AppEntry entry = &appMain);

}  // namespace corvel::runner
