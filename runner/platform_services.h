#pragma once
// The Qt implementations of the platform services, registered for the app.

class QWidget;

namespace corvel::platform {
class PlatformRegistry;
}

namespace corvel::runner {

// Registers, in this order: audio playback, connectivity, file selection, secure storage, geolocation,
// screen information, sharing, tray, desktop notifications (through the tray on Windows, the
// session bus elsewhere), link opening, window management (of mainWindow), the preferences store,
// then autostart (the Run key on Windows, an XDG autostart entry elsewhere). Nothing is made until
// the app asks for it.
void registerPlatformServices(platform::PlatformRegistry& registry, QWidget* mainWindow);

}  // namespace corvel::runner
