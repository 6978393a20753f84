/*
 * Hands each call on to the win32 run-value functions, converting between QString and std::wstring
 * on the way; it keeps no state of its own and is compiled on Windows only.
 */
#include "platform/desktop/run_value_autostart_win.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "platform/win32/run_value.h"

namespace corvel::platform {

std::optional<QString> RunValueAutostart::readRunValue(const QString& name) {
  const std::optional<std::wstring> text = win32::readRunValue(name.toStdWString());
  if (!text) return std::nullopt;
  return QString::fromStdWString(*text);
}

void RunValueAutostart::writeRunValue(const QString& name, const QString& command) {
  win32::writeRunValue(name.toStdWString(), command.toStdWString());
}

void RunValueAutostart::deleteRunValue(const QString& name) { win32::deleteRunValue(name.toStdWString()); }

}  // namespace corvel::platform
#endif
