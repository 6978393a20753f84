#include "app/desktop/desktop_shell.h"

#include "app/desktop/muc_khay.h"
#include "platform/desktop/tray.h"
#include "platform/desktop/window_manager.h"
#include "platform/services/platform_registry.h"

namespace corvel {
namespace {

QPointer<DesktopShell>& currentShell() {
  static QPointer<DesktopShell> shell;
  return shell;
}

}  // namespace

DesktopShell* desktopShell() { return currentShell(); }

DesktopShell::DesktopShell(platform::PlatformRegistry& platform, QObject* parent)
    : QObject(parent), platform_(platform) {}

DesktopShell::~DesktopShell() {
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
  quitting_ = true;
  trayReady_ = false;
  // Whatever fails on the way, the window is destroyed in the end.
  try {
    if (tray_) {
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

void DesktopShell::setUpTray(bool startedHidden, const QString& openLabel, const QString& quitLabel) {
  try {
    buildTrayMenu(openLabel, quitLabel);
    window_->setPreventClose(true);
    trayReady_ = true;
  } catch (...) {
    trayReady_ = false;
    try {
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
  tray.setContextMenu({{valueName(MucKhay::mo), openLabel}, {valueName(MucKhay::thoat), quitLabel}});
  tray_ = &tray;
  connect(&tray, &platform::Tray::clicked, this, &DesktopShell::showMainWindow);
  connect(&tray, &platform::Tray::menuItemClicked, this, &DesktopShell::onTrayItem);
}

void DesktopShell::onTrayItem(const QString& key) {
  // The item whose value's name is the key, in menu order; another key is ignored.
  for (const MucKhay item : enumValues<MucKhay>()) {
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
                                                             QString quitLabel) {
  auto shell = std::make_unique<DesktopShell>(platform);
  shell->window_ = &platform.get<platform::WindowManager>();
  QObject::connect(shell->window_, &platform::WindowManager::closeRequested, shell.get(),
                   &DesktopShell::onWindowCloseRequested);
  const bool startedHidden = arguments.contains(QStringLiteral("--hidden"));
  shell->setUpTray(startedHidden, openLabel, quitLabel);
  currentShell() = shell.get();
  co_return shell;
}

}  // namespace corvel
