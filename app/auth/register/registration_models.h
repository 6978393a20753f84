#pragma once
// What the registration requests answer: the OAuth start, the e-mail code request and the outcome
// of finishing an OAuth sign-up.

#include "app/auth/staff.h"

#include <QString>
#include <QtGlobal>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <variant>

namespace corvel {

// A reply of the OAuth start that has an unknown status, or a "NEW" without a ticket.
class OAuthStartFormatError final : public std::runtime_error {
 public:
  explicit OAuthStartFormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The reply of POST "/auth/oauth/start". With `exists` every other field is empty or false.
struct OAuthStartResult {
  bool exists = false;
  QString ticket;  // one-time; never empty for a new account
  QString email;
  bool isPrivateEmail = false;  // Apple hid the address
  QString name;

  // "status" "EXISTS" or "NEW"; any other status, a "NEW" without a ticket and a key of the wrong
  // JSON type fail.
  static OAuthStartResult fromJson(const nlohmann::json& json);
};

// The answer to a code request: whether the server asks for the verification, and how long the
// next request has to wait (whole seconds, 0 or more).
struct EmailVerificationResult {
  bool enabled = false;
  qint64 retryAfter = 0;

  static EmailVerificationResult fromJson(const nlohmann::json& json);
};

// How the dialog that finishes an OAuth sign-up ended: the account was made, or the ticket,
// account or e-mail failure that ends it.
struct OAuthSignUpDone {
  LoginResult result;
};
struct OAuthSignUpFailed {
  std::exception_ptr failure;
};
using OAuthSignUpOutcome = std::variant<OAuthSignUpDone, OAuthSignUpFailed>;

}  // namespace corvel
