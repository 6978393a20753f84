#pragma once
// The line of a task's card that says whom the task is for.

#include "app/core/l10n/app_localizations.h"
#include "app/features/requests/assigned_task.h"

#include <QString>

namespace corvel {

// "Shift " + name + " · " + the work date as "dd/MM" (as received when it does not parse) for a
// shift's task; "Position " + name for a position's; "Assigned to you" for any other.
QString taskTargetText(const AssignedTask& task, const AppLocalizations& texts);

}  // namespace corvel
