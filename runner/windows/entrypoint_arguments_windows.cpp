/*
 * Hands the Windows command line arguments to Qt code, turning each UTF-8 string into a QString in
 * order.
 */
#include "runner/windows/entrypoint_arguments_windows.h"

#include "platform/win32/entrypoint_arguments.h"

namespace corvel::runner {

QStringList collectEntrypointArguments() {
  QStringList arguments;
  for (const std::string& argument : platform::win32::CollectEntrypointArguments())
    arguments.append(QString::fromStdString(argument));
  return arguments;
}

}  // namespace corvel::runner
