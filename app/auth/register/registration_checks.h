#pragma once
// The checks of the sign-up forms and the messages of their failures.

#include "app/core/l10n/app_localizations.h"
#include "app/ui/text_input_formatter.h"

#include <QString>
#include <exception>
#include <optional>

namespace corvel {

// The trimmed, lower-cased text holds "@" and does not end in ".invalid".
bool isUsableEmail(const QString& text);
// At least 8 Unicode code points; the password is never trimmed.
bool isPasswordLongEnough(const QString& password);
// More than 72 bytes in UTF-8 (72 pass).
bool isPasswordTooLong(const QString& password);
// What is wrong with a trimmed e-mail that a form checks: without "@" (empty too) it is invalid,
// ending in ".invalid" in any case it is unusable; none otherwise.
std::optional<TextPair> emailProblem(const QString& email);

// The message of a failed registration, OAuth start or OAuth sign-up: the rate limit, the
// registration codes, the server's code table, the reply's own "error" words; anything without a
// reply (a format error of the OAuth start too) is the cannot-reach-server text. Never empty.
QString registerErrorMessage(const std::exception_ptr& failure, const AppLocalizations& l10n);
// The message of a failed code request or verification: the rate limit, the server's code table,
// the reply's own "error" words, else `fallback`.
QString verificationErrorMessage(const std::exception_ptr& failure, const QString& fallback,
                                 const AppLocalizations& l10n);

// Lets only the given characters into a field; others are dropped (typed or pasted).
class AllowedCharactersFormatter final : public TextInputFormatter {
 public:
  explicit AllowedCharactersFormatter(QString allowed) : allowed_(std::move(allowed)) {}
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue, const TextEditingValue& newValue) const override;

 private:
  QString allowed_;
};

// The characters of a phone number ("[0-9+ ]") and of a verification code.
inline constexpr char phoneCharacters[] = "0123456789+ ";
inline constexpr char digitCharacters[] = "0123456789";

}  // namespace corvel
