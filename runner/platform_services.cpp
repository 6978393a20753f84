/*
 * Fills the registry with one factory for each service interface; the notifier and autostart
 * implementations are chosen by platform at compile time. The factories run later, so what they
 * capture has to be usable then: the Windows notifier's factory holds a reference to the registry,
 * and the window manager's a guarded pointer to the main window.
 */
#include "runner/platform_services.h"

#include "platform/desktop/qt_tray.h"
#ifdef Q_OS_WIN
#include "platform/desktop/run_value_autostart_win.h"
#include "platform/desktop/tray_desktop_notifier.h"
#else
#include "platform/desktop/dbus_desktop_notifier_linux.h"
#include "platform/desktop/xdg_autostart_linux.h"
#endif
#include "platform/desktop/qt_window_manager.h"
#include "platform/services/platform_registry.h"
#include "platform/services/qt_audio_player.h"
#include "platform/services/qt_connectivity.h"
#include "platform/services/qt_file_selector.h"
#include "platform/services/qt_geolocation.h"
#include "platform/services/qt_link_opener.h"
#include "platform/services/qt_screen_info.h"
#include "platform/services/qt_sharing.h"
#include "platform/storage/keychain_secure_store.h"
#include "platform/storage/settings_preferences.h"

#include <QPointer>

namespace corvel::runner {

// Runner calls this after making the main window and before starting the app, so the app's entry
// point receives a registry that is already filled.
void registerPlatformServices(platform::PlatformRegistry& registry, QWidget* mainWindow) {
  using namespace platform;
  registry.add<AudioPlayer>([] { return std::make_unique<QtAudioPlayer>(); });
  registry.add<Connectivity>([] { return std::make_unique<QtConnectivity>(); });
  registry.add<FileSelector>([] { return std::make_unique<QtFileSelector>(); });
  registry.add<SecureStore>([] { return std::make_unique<KeychainSecureStore>(QStringLiteral("Pemdax.CorvelStaff")); });
  registry.add<Geolocation>([] { return std::make_unique<QtGeolocation>(); });
  registry.add<ScreenInfo>([] { return std::make_unique<QtScreenInfo>(); });
  registry.add<Sharing>([] { return std::make_unique<QtSharing>(); });
  // On Windows the notifier's factory below takes this service from the registry.
  registry.add<Tray>([] { return std::make_unique<QtTray>(); });
#ifdef Q_OS_WIN
  // Made after the tray it shows its messages through, so it goes first.
  registry.add<DesktopNotifier>([&registry] { return std::make_unique<TrayDesktopNotifier>(registry.get<Tray>()); });
#else
  registry.add<DesktopNotifier>([] { return std::make_unique<DbusDesktopNotifier>(); });
#endif
  registry.add<LinkOpener>([] { return std::make_unique<QtLinkOpener>(); });
  // The QPointer becomes null when the window is destroyed, so a factory that runs after that
  // passes on null and not a dangling pointer.
  registry.add<WindowManager>(
      [window = QPointer<QWidget>(mainWindow)] { return std::make_unique<QtWindowManager>(window); });
  registry.add<Preferences>([] { return std::make_unique<SettingsPreferences>(); });
#ifdef Q_OS_WIN
  registry.add<Autostart>([] { return std::make_unique<RunValueAutostart>(); });
#else
  // The same text as mainWindowTitle(), but written out separately: changing one does not change
  // the other.
  registry.add<Autostart>([] { return std::make_unique<XdgAutostart>(QStringLiteral("Corvel Staff")); });
#endif
}

}  // namespace corvel::runner
