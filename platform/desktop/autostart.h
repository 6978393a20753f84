#pragma once
// Starting the program when the user signs in to the computer: named values whose text is the
// command the system runs. On Windows the values of the current user's Run key; on Linux one XDG
// autostart entry per name. Every failure of the system throws.

#include <QString>
#include <optional>

namespace corvel::platform {

class Autostart {
 public:
  virtual ~Autostart() = default;

  // The command stored under `name`; none when there is none (or it is not text).
  virtual std::optional<QString> readRunValue(const QString& name) = 0;
  // Creates or replaces the value.
  virtual void writeRunValue(const QString& name, const QString& command) = 0;
  // Removes the value; a missing one is no error.
  virtual void deleteRunValue(const QString& name) = 0;
};

}  // namespace corvel::platform
