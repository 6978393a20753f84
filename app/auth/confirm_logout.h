#pragma once
// The sign-out that a user starts: it asks for confirmation, offers a staff member on shift to
// clock out first, signs out (this device or every device) and returns to "/login" while `view`
// is still there. Start it through platform::spawn.

#include <QCoroTask>
#include <QPointer>

class QWidget;

namespace corvel {
class AppLocalizations;
namespace platform {
class ProviderContainer;
}

[[nodiscard]] QCoro::Task<> confirmLogout(QPointer<QWidget> view, platform::ProviderContainer* container,
                                          bool allDevices = false);

// The last step, once confirmed: signs out and goes to "/login" while `view` is still there. A
// failed sign-out of all devices shows an error toast instead and stays; a failure of the
// sign-out of this device goes to the caller.
[[nodiscard]] QCoro::Task<> runLogout(QPointer<QWidget> view, platform::ProviderContainer* container, bool allDevices,
                                      const AppLocalizations* l10n);

}  // namespace corvel
