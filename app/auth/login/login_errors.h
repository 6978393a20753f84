#pragma once
// What a failed sign-in tells the user: one message for any failure (the throttle first, then the
// rate limit, the server's code, and the failure's own words), and which extra offer goes with it.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <exception>
#include <optional>

namespace corvel {

// The three tests hold only for an HTTP failure with a reply; its code is read from the reply body.
bool isAccountLockedError(const std::exception_ptr& failure);  // ACCOUNT_LOCKED
bool isNotLinkedError(const std::exception_ptr& failure);  // GOOGLE_NOT_LINKED, APPLE_NOT_LINKED, APPLE_EMAIL_HIDDEN
bool isLoginThrottled(const std::exception_ptr& failure);  // status 429 and LOGIN_THROTTLED
// Wrong e-mail or password: the code INVALID_CREDENTIALS, or a 401 without a code.
bool isWrongCredentialsError(const std::exception_ptr& failure);

// Never empty.
QString loginErrorMessage(const std::exception_ptr& failure, const AppLocalizations& l10n);

// The text of the banner that explains a forced sign-out; none for a code without one (or none).
std::optional<QString> signOutReasonMessage(const std::optional<QString>& code, const AppLocalizations& l10n);

}  // namespace corvel
