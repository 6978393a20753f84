/*
 * Turns starting at sign-in on, off or into a yes/no answer by writing, deleting or comparing one
 * startup value. The writer and the check build the command with the same function, so what is
 * written also reads back as on.
 */
#include "app/desktop/start_with_windows.h"

#include "app/desktop/desktop_shell.h"
#include "platform/services/platform_registry.h"
#include "platform/storage/preferences.h"

namespace corvel {

QString startWithWindowsCommand(const DesktopShell& shell) {
  // The quotes keep a path with spaces in one piece: C:\My Apps\a.exe becomes "C:\My Apps\a.exe"
  // --hidden.
  return u'"' + shell.executablePath() + QStringLiteral("\" --hidden");
}

bool isStartWithWindowsOn(const DesktopShell& shell) {
  // A missing value is an empty optional, which never equals a string, so it counts as off.
  return shell.startupRegistration().readRunValue(shell.appId()) == startWithWindowsCommand(shell);
}

void setStartWithWindows(const DesktopShell& shell, bool on) {
  const StartupRegistration& registration = shell.startupRegistration();
  if (on) {
    registration.writeRunValue(shell.appId(), startWithWindowsCommand(shell));
  } else {
    registration.deleteRunValue(shell.appId());
  }
}

QCoro::Task<> ensureDefaultAutostart(DesktopShell& shell) {
  platform::Preferences& preferences = shell.platform().get<platform::Preferences>();
  const QString key = QString::fromLatin1(autostartDefaultAppliedKey);
  if (preferences.get(key) == QStringLiteral("true")) co_return;
  setStartWithWindows(shell, true);
  preferences.set(key, QStringLiteral("true"));
}

}  // namespace corvel
