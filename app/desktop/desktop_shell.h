#pragma once
// The desktop shell: the app's icon in the system tray with its menu ("Mở" / "Open", a separator,
// "Thoát hẳn" / "Quit"), closing the window to the tray, the end of the program from the tray, full
// screen (F11 and Escape), and what starting with the system needs (the startup registration, the
// app id and the executable's path). Start-up sets it up once, in the saved language; while the
// tray works, closing the window only hides it.

#include "app/core/l10n/app_localizations.h"
#include "app/desktop/startup_registration.h"
#include "platform/async/scheduler.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <memory>

class QKeyEvent;

namespace corvel {
namespace platform {
class PlatformRegistry;
class Tray;
class WindowManager;
}  // namespace platform

inline constexpr TextPair trayOpenLabel{"Mở", "Open"};
inline constexpr TextPair trayQuitLabel{"Thoát hẳn", "Quit"};
inline constexpr char desktopAppId[] = "Pemdax.CorvelStaff";
inline constexpr char trayToolTip[] = "Corvel Staff";
inline constexpr char trayIconPath[] = ":/assets/desktop/tray.ico";
// Entering full screen from a maximised window waits for it to leave the maximised state: it asks
// up to this many times, this long apart.
inline constexpr int unmaximizePolls = 50;
inline constexpr std::chrono::milliseconds unmaximizePollInterval{10};

class DesktopShell final : public QObject {
  Q_OBJECT
 public:
  // `platform` and `scheduler` must outlive the shell.
  explicit DesktopShell(platform::PlatformRegistry& platform,
                        platform::Scheduler& scheduler = platform::systemScheduler(), QObject* parent = nullptr);
  ~DesktopShell() override;

  // True once the tray icon and its menu exist and closing the window hides it.
  bool trayReady() const { return trayReady_; }
  bool quitting() const { return quitting_; }

  // Restores the window when it is minimised, shows it and gives it the focus.
  void showMainWindow();
  void hideMainWindow();
  // The user asked to close the window: while the tray works it hides, otherwise nothing happens
  // here (closes are not prevented then, so the window closes).
  void onWindowCloseRequested();
  // Ends the program, once: the tray goes, closes are no longer prevented, the window is destroyed.
  void quitApp();

  // The full-screen state last asked for (false at start, whatever the window's state);
  // fullScreenChanged tells each change of it.
  bool isFullScreen() const { return fullScreen_; }
  [[nodiscard]] QCoro::Task<> toggleFullScreen();
  // Records `on` at once, then enters full screen (leaving the maximised state first, and coming
  // back to it when full screen ends) or leaves it.
  [[nodiscard]] QCoro::Task<> setFullScreen(bool on);
  // F11 toggles full screen (handled); Escape leaves it (never handled, so it still reaches the
  // focused view). Only a first key press counts, not its repeats.
  bool handleShortcutKey(const QKeyEvent& event);

  const QString& executablePath() const { return executablePath_; }
  QString appId() const { return QString::fromLatin1(desktopAppId); }
  const StartupRegistration& startupRegistration() const { return startup_; }
  platform::PlatformRegistry& platform() const { return platform_; }

 Q_SIGNALS:
  void fullScreenChanged(bool on);

 protected:
  // The application's key presses go through handleShortcutKey.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend QCoro::Task<std::unique_ptr<DesktopShell>> setUpDesktopShell(platform::PlatformRegistry&, QStringList, QString,
                                                                      QString, platform::Scheduler&);
  void setUpTray(bool startedHidden, const QString& openLabel, const QString& quitLabel);
  void buildTrayMenu(const QString& openLabel, const QString& quitLabel);
  void onTrayItem(const QString& key);

  platform::PlatformRegistry& platform_;
  platform::Scheduler& scheduler_;
  StartupRegistration startup_;
  QString executablePath_;
  platform::WindowManager* window_ = nullptr;
  QPointer<platform::Tray> tray_;
  bool trayReady_ = false;
  bool quitting_ = false;
  bool fullScreen_ = false;
  bool wasMaximized_ = false;
};

// Sets the shell up with the program's arguments and the two tray labels. Throws when the window
// cannot be reached; a tray that cannot be built leaves a shell without a tray (and shows the
// window when the program started with "--hidden", so the user is never left without either).
// The caller owns the shell; desktopShell() refers to it until it is destroyed. Full screen polls
// on `scheduler`, which must outlive the shell.
[[nodiscard]] QCoro::Task<std::unique_ptr<DesktopShell>> setUpDesktopShell(
    platform::PlatformRegistry& platform, QStringList arguments, QString openLabel, QString quitLabel,
    platform::Scheduler& scheduler = platform::systemScheduler());

// The shell of this process; null until it was set up, and when that failed.
DesktopShell* desktopShell();

}  // namespace corvel
