#pragma once
// Signing out from the shell. Without the confirmation dialogs it signs out at once: the session
// controller's logout of this device (or of every device).

class QWidget;

namespace corvel {
namespace platform {
class ProviderContainer;
}

void confirmLogout(QWidget* view, platform::ProviderContainer& container, bool allDevices = false);

}  // namespace corvel
