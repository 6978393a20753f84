#pragma once
// Why the server refused to delete the platform account.

#include <QString>
#include <optional>
#include <stdexcept>

namespace corvel {

// The re-authentication was refused (401); the server's code when it gave one.
class ReauthRejectedException final : public std::runtime_error {
 public:
  explicit ReauthRejectedException(std::optional<QString> code)
      : std::runtime_error("re-authentication rejected"), code_(std::move(code)) {}
  const std::optional<QString>& code() const { return code_; }

 private:
  std::optional<QString> code_;
};

// The chosen method is paused on the server (503 REAUTH_PROVIDER_DISABLED).
class ReauthProviderDisabledException final : public std::runtime_error {
 public:
  ReauthProviderDisabledException() : std::runtime_error("re-authentication provider disabled") {}
};

// The chosen method is not one of the account's (403 REAUTH_METHOD_NOT_ALLOWED).
class ReauthMethodNotAllowedException final : public std::runtime_error {
 public:
  ReauthMethodNotAllowedException() : std::runtime_error("re-authentication method not allowed") {}
};

// The account has no platform identity (409 NO_PLATFORM_IDENTITY).
class NoPlatformIdentityException final : public std::runtime_error {
 public:
  NoPlatformIdentityException() : std::runtime_error("no platform identity") {}
};

// The person is the only owner of a store that is still active (409 OWNER_MUST_HANDLE_STORE).
class OwnerMustHandleStoreException final : public std::runtime_error {
 public:
  OwnerMustHandleStoreException() : std::runtime_error("the owner must handle the store first") {}
};

}  // namespace corvel
