/*
 * Connects the window, the tray and the application's key presses to one shell object.
 * setUpDesktopShell finds the window first, since the other methods use window_ unchecked, then
 * builds the tray and publishes the shell through currentShell. After that, signals and key events
 * drive it: close requests and tray clicks hide or show the window, and keys change full screen.
 * trayReady_ and quitting_ decide together whether a close request hides the window.
 */
#include "app/desktop/desktop_shell.h"

#include "app/desktop/muc_khay.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/desktop/tray.h"
#include "platform/desktop/window_manager.h"
#include "platform/services/platform_registry.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace corvel {
namespace {

QPointer<DesktopShell>& currentShell() {
  // A QPointer turns null by itself when the shell is destroyed, so desktopShell() never returns a
  // dangling pointer.
  static QPointer<DesktopShell> shell;
  return shell;
}

}  // namespace

DesktopShell* desktopShell() { return currentShell(); }

DesktopShell::DesktopShell(platform::PlatformRegistry& platform, platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      platform_(platform),
      scheduler_(scheduler),
      startup_(platform),
      executablePath_(QCoreApplication::applicationFilePath()) {}

DesktopShell::~DesktopShell() {
  // The shell does not own the tray, which may already be gone; tray_ is null then.
  if (tray_) tray_->disconnect(this);
}

void DesktopShell::showMainWindow() {
  if (window_->isMinimized()) window_->restore();
  window_->show();
  window_->focus();
}

void DesktopShell::hideMainWindow() { window_->hide(); }

void DesktopShell::onWindowCloseRequested() {
  if (trayReady_ && !quitting_) hideMainWindow();
}

void DesktopShell::quitApp() {
  if (quitting_) return;
  // Set before any call that could lead back here, so a nested quit returns at once and a close
  // request no longer hides the window.
  quitting_ = true;
  trayReady_ = false;
  // Whatever fails on the way, the window is destroyed in the end.
  try {
    if (tray_) {
      // Disconnected first, so no tray signal reaches the shell while the icon is being removed.
      tray_->disconnect(this);
      tray_->destroy();
    }
  } catch (...) {
  }
  try {
    window_->setPreventClose(false);
  } catch (...) {
  }
  window_->destroy();
}

// The target is worked out at the call. A QCoro task starts at once, so fullScreen_ has already
// changed when this returns.
QCoro::Task<> DesktopShell::toggleFullScreen() { return setFullScreen(!fullScreen_); }

QCoro::Task<> DesktopShell::setFullScreen(bool on) {
  // Recorded before anything waits, so that a second toggle meanwhile builds on this one.
  const bool changed = fullScreen_ != on;
  fullScreen_ = on;
  if (changed) Q_EMIT fullScreenChanged(on);
  if (!on) {
    window_->setFullScreen(false);
    if (wasMaximized_) window_->maximize();
    // Cleared after use: a window that was maximised before F11 is maximised again on Escape, and
    // a later call to leave full screen does not repeat it.
    wasMaximized_ = false;
    co_return;
  }
  wasMaximized_ = window_->isMaximized();
  if (wasMaximized_) {
    // Full screen only takes once the window has left the maximised state.
    window_->unmaximize();
    const auto self = platform::guardOf(this);
    // Waits at most 50 times 10 ms, about half a second, then goes on even if the window still
    // reports itself maximised.
    for (int poll = 0; poll < unmaximizePolls && window_->isMaximized(); ++poll) {
      co_await scheduler_.sleepFor(unmaximizePollInterval);
      // The shell may be destroyed during the wait; the loop condition and the code below read its
      // members, so the guard is checked first.
      if (!self) co_return;
    }
  }
  window_->setFullScreen(true);
}

bool DesktopShell::handleShortcutKey(const QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
  switch (event.key()) {
    case Qt::Key_F11: platform::spawn(toggleFullScreen(), QStringLiteral("[desktop] ")); return true;
    case Qt::Key_Escape:
      // The filter sees an unhandled key again for each parent it travels to; only the first
      // sighting finds full screen on.
      if (fullScreen_) platform::spawn(setFullScreen(false), QStringLiteral("[desktop] "));
      return false;
    default: return false;
  }
}

bool DesktopShell::eventFilter(QObject* watched, QEvent* event) {
  // Installed on the application, this sees key presses for all its objects; returning true for
  // F11 keeps that press from the focused widget.
  if (event->type() == QEvent::KeyPress) return handleShortcutKey(static_cast<const QKeyEvent&>(*event));
  return QObject::eventFilter(watched, event);
}

void DesktopShell::setUpTray(bool startedHidden, const QString& openLabel, const QString& quitLabel) {
  try {
    buildTrayMenu(openLabel, quitLabel);
    // Closes are held back only once the menu exists, because a hidden window needs the tray to
    // bring it back.
    window_->setPreventClose(true);
    trayReady_ = true;
  } catch (...) {
    trayReady_ = false;
    try {
      // Undone on its own, so that a failure here does not stop a window that started hidden from
      // being shown.
      window_->setPreventClose(false);
    } catch (...) {
    }
    if (startedHidden) showMainWindow();
  }
}

void DesktopShell::buildTrayMenu(const QString& openLabel, const QString& quitLabel) {
  platform::Tray& tray = platform_.get<platform::Tray>();
  tray.setIcon(QString::fromLatin1(trayIconPath));
  tray.setToolTip(QString::fromLatin1(trayToolTip));
  tray.setContextMenu({{valueName(MucKhay::mo), openLabel},
                       platform::TrayMenuItem::separator(),
                       {valueName(MucKhay::thoat), quitLabel}});
  // Reached only when icon, tooltip and menu were all accepted; an earlier throw leaves tray_ null
  // and nothing connected.
  tray_ = &tray;
  connect(&tray, &platform::Tray::clicked, this, &DesktopShell::showMainWindow);
  connect(&tray, &platform::Tray::menuItemClicked, this, &DesktopShell::onTrayItem);
}

void DesktopShell::onTrayItem(const QString& key) {
  // The item whose value's name is the key, in menu order; another key is ignored.
  for (const MucKhay item : enumValues<MucKhay>()) {
    // The menu was built with these same names as keys, so a renamed value stays in step on both
    // sides.
    if (key != valueName(item)) continue;
    switch (item) {
      case MucKhay::mo: showMainWindow(); break;
      case MucKhay::thoat: quitApp(); break;
    }
    return;
  }
}

QCoro::Task<std::unique_ptr<DesktopShell>> setUpDesktopShell(platform::PlatformRegistry& platform,
                                                             QStringList arguments, QString openLabel,
                                                             QString quitLabel, platform::Scheduler& scheduler) {
  auto shell = std::make_unique<DesktopShell>(platform, scheduler);
  shell->window_ = &platform.get<platform::WindowManager>();
  QObject::connect(shell->window_, &platform::WindowManager::closeRequested, shell.get(),
                   &DesktopShell::onWindowCloseRequested);
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(shell.get());
  const bool startedHidden = arguments.contains(QStringLiteral("--hidden"));
  // A tray failure is handled inside, so the shell is published below either way.
  shell->setUpTray(startedHidden, openLabel, quitLabel);
  currentShell() = shell.get();
  co_return shell;
}

}  // namespace corvel
