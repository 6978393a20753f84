#pragma once
// Starting the program when the user signs in to the computer, through the desktop shell's startup
// registration: the value named by the shell's app id holds the quoted executable path and
// " --hidden", so the program comes up in the tray. It is switched on by default once per
// installation (after the first desk registration); afterwards only the user switches it.

#include <QCoroTask>
#include <QString>

namespace corvel {

class DesktopShell;

// Set to "true" once the default was applied on this installation; never cleared by the app.
inline constexpr char autostartDefaultAppliedKey[] = "corvel_khoi_dong_cung_may_da_dat";

// '"' + the executable's path + '"' + " --hidden".
QString startWithWindowsCommand(const DesktopShell& shell);
// Whether the stored value is exactly this program's command (another path, or one without
// "--hidden", is off). Throws when the value cannot be read.
bool isStartWithWindowsOn(const DesktopShell& shell);
// Writes the command (on) or deletes the value (off). Throws when the system refuses.
void setStartWithWindows(const DesktopShell& shell, bool on);
// Switches starting with the system on unless the default was applied before, then notes that it
// was. Throws when the value cannot be written; the note is then left unset, so the next call tries
// again.
[[nodiscard]] QCoro::Task<> ensureDefaultAutostart(DesktopShell& shell);

}  // namespace corvel
