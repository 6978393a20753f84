#pragma once
// The message for a failed invite preview or join: by the server's code, else the reply's own
// "error" text or "error.message", else the connection text.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <exception>
#include <optional>

namespace corvel {

// Never empty. Server texts are returned as they came, to be shown as plain text; a top-level
// "message" is not used.
QString inviteErrorMessage(const std::exception_ptr& error, const AppLocalizations& l10n);
// The server's error code of a failed request (errorCodeOf); none for anything else.
std::optional<QString> failureCodeOf(const std::exception_ptr& error);

}  // namespace corvel
