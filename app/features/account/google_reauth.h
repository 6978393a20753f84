#pragma once
// Confirming the deletion of the account with Google: the e-mail of the ID token Google gave
// against the sign-in e-mail, and what a failed Google confirmation says.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

namespace corvel {

// The Google account picked is not the signed-in one; both e-mails normalised.
class GoogleAccountMismatch final : public std::runtime_error {
 public:
  GoogleAccountMismatch(QString picked, QString expected)
      : std::runtime_error("the Google account picked is not the signed-in one"),
        picked_(std::move(picked)),
        expected_(std::move(expected)) {}
  const QString& picked() const { return picked_; }
  const QString& expected() const { return expected_; }

 private:
  QString picked_;
  QString expected_;
};

// Trimmed and lower-cased.
QString normalizeEmail(const QString& email);

// The "email" text of an ID token's payload (read without checking the signature); empty for a
// token that is not three parts of base64url JSON, and when the claim is missing or no text.
QString emailFromIdToken(const QString& token);

// A mismatch only when both e-mails are known and differ once normalised.
std::optional<GoogleAccountMismatch> checkGoogleAccount(const QString& idToken, const QString& signInEmail);

// The error text of a failed Google confirmation: the mismatch, a missing ID token, anything else.
QString googleReauthErrorText(const std::exception_ptr& error, const AppLocalizations& l10n);

}  // namespace corvel
