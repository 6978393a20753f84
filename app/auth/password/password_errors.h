#pragma once
// The messages of the password flows: the checks of a new password, and the failures of a
// change, of a code request and of a reset.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <exception>
#include <optional>

namespace corvel {

// The first problem of a new password and its confirmation: fewer than 8 code points (an empty
// one too), more than 72 bytes in UTF-8, or a confirmation that differs; none when it passes.
std::optional<TextPair> newPasswordProblem(const QString& password, const QString& confirmation);

// First match wins: the HTTP 429 wait text; PASSWORD_TOO_WEAK as the platform-role text; the
// shared code table; `fallback` for a failure that is not an HTTP error; the reply's "error" text
// or its "error"."message" text; `fallback`.
QString passwordFlowErrorMessage(std::exception_ptr failure, const AppLocalizations& l10n, const QString& fallback);

// The REAUTH_ codes first, then passwordFlowErrorMessage with the connection text as fallback.
QString changePasswordErrorMessage(std::exception_ptr failure, const AppLocalizations& l10n);

// The reply says that the re-authentication proof cannot be used again.
bool rejectsReauthProof(std::exception_ptr failure);

}  // namespace corvel
