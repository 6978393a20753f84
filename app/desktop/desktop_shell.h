#pragma once
// The desktop shell: the app's icon in the system tray with its menu ("Mở" / "Open", "Thoát hẳn" /
// "Quit"), closing the window to the tray, and the end of the program from the tray. Start-up sets
// it up once, in the saved language; while the tray works, closing the window only hides it.

#include "app/core/l10n/app_localizations.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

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

class DesktopShell final : public QObject {
  Q_OBJECT
 public:
  // `platform` must outlive the shell.
  explicit DesktopShell(platform::PlatformRegistry& platform, QObject* parent = nullptr);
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

 private:
  friend QCoro::Task<std::unique_ptr<DesktopShell>> setUpDesktopShell(platform::PlatformRegistry&, QStringList, QString,
                                                                      QString);
  void setUpTray(bool startedHidden, const QString& openLabel, const QString& quitLabel);
  void buildTrayMenu(const QString& openLabel, const QString& quitLabel);
  void onTrayItem(const QString& key);

  platform::PlatformRegistry& platform_;
  platform::WindowManager* window_ = nullptr;
  QPointer<platform::Tray> tray_;
  bool trayReady_ = false;
  bool quitting_ = false;
};

// Sets the shell up with the program's arguments and the two tray labels. Throws when the window
// cannot be reached; a tray that cannot be built leaves a shell without a tray (and shows the
// window when the program started with "--hidden", so the user is never left without either).
// The caller owns the shell; desktopShell() refers to it until it is destroyed.
[[nodiscard]] QCoro::Task<std::unique_ptr<DesktopShell>> setUpDesktopShell(platform::PlatformRegistry& platform,
                                                                           QStringList arguments, QString openLabel,
                                                                           QString quitLabel);

// The shell of this process; null until it was set up, and when that failed.
DesktopShell* desktopShell();

}  // namespace corvel
