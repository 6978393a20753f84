#pragma once
// What the HTTP client's interceptors need of the signed-in session. The session room implements
// it; core only declares it, so that the two rooms never include each other.

#include <QCoroTask>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace corvel {

// The outcome of one token refresh, as the session's RefreshResult and the code of its rejection.
struct RefreshOutcome {
  enum class Result {
    success,       // new tokens were received and stored
    invalidToken,  // the refresh token cannot be used: the session is over
    transient,     // a failure that may pass (network, server, store); the session stays
  };
  Result result = Result::transient;
  // The server's error code when it rejected the refresh token (the sign-out reason).
  std::optional<QString> rejectionCode;
};

class AuthSession {
 public:
  virtual ~AuthSession() = default;

  // The sign-in generation of the current staff member; it changes with every change of the
  // signed-in staff member, so a reply to an earlier sign-in can be told apart.
  virtual qint64 generation() const = 0;
  virtual bool hasSignedInStaff() const = 0;
  // Whether the signed-in staff member has a store (false when nobody is signed in).
  virtual bool signedInStaffHasStore() const = 0;
  // The auth status is "unauthenticated".
  virtual bool isUnauthenticated() const = 0;
  // True while a logout runs.
  virtual bool signingOut() const = 0;

  // The stored access token; none when there is none or it cannot be read.
  [[nodiscard]] virtual QCoro::Task<std::optional<QString>> readAccessToken() = 0;
  // The stored refresh token; none when there is none or it cannot be read.
  [[nodiscard]] virtual QCoro::Task<std::optional<QString>> readRefreshToken() = 0;
  // The single-flight token refresh: callers that ask while one runs share its outcome.
  [[nodiscard]] virtual QCoro::Task<RefreshOutcome> refreshOnce() = 0;
  // Signs the user out locally after the refresh token was rejected, keeping the reason for the
  // login screen. Never fails.
  [[nodiscard]] virtual QCoro::Task<> forceSignOut(std::optional<QString> reason) = 0;
  // Reloads the signed-in staff member ("/auth/me"); fails with that request's error.
  [[nodiscard]] virtual QCoro::Task<> refreshProfile() = 0;

  // Session flags that the server raises through error codes.
  virtual void setMustChangePassword() = 0;
  virtual bool termsRequired() const = 0;
  virtual void setTermsRequired() = 0;
  virtual void setNoStoreJoined() = 0;

  // Stops the store event socket (the terms must be accepted first).
  virtual void stopStoreSocket() = 0;
};

}  // namespace corvel
