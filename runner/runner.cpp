#include "runner/runner.h"

#include "platform/desktop/qt_window_manager.h"
#include "platform/services/platform_registry.h"
#include "runner/arguments.h"
#include "runner/main_window.h"
#include "runner/platform_services.h"

#include <QApplication>
#include <cstdio>
#include <exception>

namespace corvel::runner {
namespace {

void printStartFailure(const QString& reason) {
  std::fprintf(stderr, "Corvel Staff could not start: %s\n", reason.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

Runner::Runner(QStringList arguments, std::unique_ptr<SingleInstance> singleInstance, AppEntry entry)
    : arguments_(std::move(arguments)),
      singleInstance_(std::move(singleInstance)),
      entry_(entry),
      registry_(std::make_shared<platform::PlatformRegistry>()) {}

Runner::~Runner() {
  // The window (with the app's views) goes first, then the app, then the services it used.
  if (window_) window_->disconnect(this);
  delete window_.data();
  app_.reset();
  registry_.reset();
}

QWidget* Runner::window() const { return window_; }

std::optional<int> Runner::start() {
  if (singleInstance_ && singleInstance_->claim(arguments_) == SingleInstance::Outcome::handedOff) return 0;

  window_ = new MainWindow;
  connect(window_, &QObject::destroyed, this, [this] { finish(0); });
  registerPlatformServices(*registry_, window_);
  starting_.emplace(startApp());
  return std::nullopt;
}

QCoro::Task<void> Runner::startApp() {
  QPointer<Runner> self(this);
  std::shared_ptr<platform::PlatformRegistry> registry = registry_;
  AppLaunch launch;
  launch.arguments = arguments_;
  launch.platform = registry.get();

  std::unique_ptr<RunningApp> app;
  QString failure;
  try {
    app = co_await entry_(std::move(launch));
    if (!app || !app->rootView()) failure = QStringLiteral("the app made no view");
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  if (!self || finished_) co_return;  // the window went while the app was starting
  if (!failure.isEmpty()) {
    printStartFailure(failure);
    finish(1);
    delete window_.data();
    co_return;
  }

  app_ = std::move(app);
  window_->setView(app_->rootView());
  if (singleInstance_) {
    singleInstance_->onActivateRequested = [this] { platform::bringWindowToFront(window_); };
  }
  // The next turn of the event loop: the app's first view has been built by then.
  QMetaObject::invokeMethod(this, &Runner::showAfterFirstView, Qt::QueuedConnection);
}

void Runner::showAfterFirstView() {
  if (window_ && !startsHidden(arguments_)) window_->showMaximized();
}

void Runner::finish(int exitCode) {
  if (finished_) return;
  finished_ = true;
  Q_EMIT finished(exitCode);
}

int run(const QStringList& arguments, AppEntry entry) {
  // The program ends when its window is destroyed, not when the last window is hidden or closed.
  QApplication::setQuitOnLastWindowClosed(false);
  Runner runner(arguments, createSingleInstance(singleInstanceKey()), entry);
  QObject::connect(&runner, &Runner::finished, qApp, [](int exitCode) {
    // Queued: the loop may not be running yet when the app fails at once.
    QMetaObject::invokeMethod(
        qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
  });
  if (const std::optional<int> exitCode = runner.start()) return *exitCode;
  return QApplication::exec();
}

}  // namespace corvel::runner
