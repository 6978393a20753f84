// The real runner around a small app, for the tests that need a second process. The app's window
// reports on standard output:
//   "ready"                                  the app's entry point has returned
//   "state visible=V minimized=M maximized=X" after every show, hide and state change of the window
//   "pong"                                   the answer to "ping"
// and standard input takes one command a line: "minimize", "hide" (through the window manager),
// "ping" and "quit" (destroys the window through the window manager).
// With CORVEL_PEER_FAIL set, the entry point fails.

#include "platform/desktop/window_manager.h"
#include "platform/services/platform_registry.h"
#include "runner/arguments.h"
#include "runner/runner.h"

#include <unistd.h>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <stdexcept>

namespace {

void say(const QByteArray& line) {
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class PeerApp final : public QObject, public corvel::RunningApp {
 public:
  explicit PeerApp(corvel::platform::PlatformRegistry* platform)
      : platform_(platform), root_(new QWidget), input_(STDIN_FILENO, QSocketNotifier::Read) {
    root_->setObjectName(QStringLiteral("peer-root"));
    qApp->installEventFilter(this);
    connect(&input_, &QSocketNotifier::activated, this, &PeerApp::readInput);
    QMetaObject::invokeMethod(
        this, [] { say("ready"); }, Qt::QueuedConnection);
  }
  ~PeerApp() override {
    qApp->removeEventFilter(this);
    delete root_.data();
  }

  QWidget* rootView() const override { return root_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (root_ && watched == root_->window() && watched != root_ &&
        (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange)) {
      const QWidget* window = root_->window();
      say(QStringLiteral("state visible=%1 minimized=%2 maximized=%3")
              .arg(int(window->isVisible()))
              .arg(int(window->isMinimized()))
              .arg(int(window->isMaximized()))
              .toUtf8());
    }
    return false;
  }

 private:
  void readInput() {
    char chunk[256];
    const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (count <= 0) {
      input_.setEnabled(false);
      return;
    }
    pending_.append(chunk, count);
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
      const QByteArray command = pending_.left(end).trimmed();
      pending_.remove(0, end + 1);
      run(command);
    }
  }

  void run(const QByteArray& command) {
    auto& window = platform_->get<corvel::platform::WindowManager>();
    if (command == "minimize") {
      if (root_) root_->window()->showMinimized();
    } else if (command == "hide") {
      window.hide();
    } else if (command == "ping") {
      say("pong");
    } else if (command == "quit") {
      window.destroy();
    }
  }

  corvel::platform::PlatformRegistry* platform_;
  QPointer<QWidget> root_;
  QSocketNotifier input_;
  QByteArray pending_;
};

QCoro::Task<std::unique_ptr<corvel::RunningApp>> peerMain(corvel::AppLaunch launch) {
  if (qEnvironmentVariableIsSet("CORVEL_PEER_FAIL")) throw std::runtime_error("the peer was told to fail");
  co_return std::make_unique<PeerApp>(launch.platform);
}

}  // namespace

int main(int argc, char** argv) {
  const QStringList arguments = corvel::runner::collectArguments(argc, argv);
  QApplication application(argc, argv);
  return corvel::runner::run(arguments, &peerMain);
}
