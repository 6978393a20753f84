#pragma once
// The shell's access to the programs the system starts at sign-in (the Run key on Windows, an XDG
// autostart entry on Linux): stateless, each call one step on the platform's autostart service.
// Failures of the system throw.

#include <QString>
#include <optional>

namespace corvel {
namespace platform {
class PlatformRegistry;
}

class StartupRegistration {
 public:
  // `platform` must outlive the registration.
  explicit StartupRegistration(platform::PlatformRegistry& platform) : platform_(platform) {}

  // The value's text; none when it does not exist or is not text.
  std::optional<QString> readRunValue(const QString& name) const;
  // Creates or replaces the value.
  void writeRunValue(const QString& name, const QString& text) const;
  // Deletes the value; a missing one is no error.
  void deleteRunValue(const QString& name) const;

 private:
  platform::PlatformRegistry& platform_;
};

}  // namespace corvel
