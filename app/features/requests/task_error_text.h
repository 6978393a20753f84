#pragma once
// The message of a failed load of the task board or of a failed task action.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <exception>

namespace corvel {

// By the server's task error code (TASK_ALREADY_CLAIMED with or without the name of whoever took
// it, TASK_NOT_AVAILABLE, TASK_NOT_YOURS, TASK_REASON_REQUIRED), then 404; errorMessage otherwise
// and for every failure that is not a request failure.
QString taskErrorText(std::exception_ptr error, const AppLocalizations& texts);

}  // namespace corvel
