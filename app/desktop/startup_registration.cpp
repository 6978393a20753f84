/*
 * Forwards each call to the platform's Autostart service, which is looked up in the registry anew
 * every time, so no reference to the service is held between calls.
 */
#include "app/desktop/startup_registration.h"

#include "platform/desktop/autostart.h"
#include "platform/services/platform_registry.h"

namespace corvel {

std::optional<QString> StartupRegistration::readRunValue(const QString& name) const {
  return platform_.get<platform::Autostart>().readRunValue(name);
}

void StartupRegistration::writeRunValue(const QString& name, const QString& text) const {
  platform_.get<platform::Autostart>().writeRunValue(name, text);
}

void StartupRegistration::deleteRunValue(const QString& name) const {
  platform_.get<platform::Autostart>().deleteRunValue(name);
}

}  // namespace corvel
