// The sign-in operations of SessionController: signing in with a password or a Google id token,
// and the remembered account and biometric key that belong to the account on this device.

#include "app/auth/auth_api.h"
#include "app/auth/auth_providers.h"
#include "app/auth/login/biometric_key_store.h"
#include "app/auth/login/remembered_account.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "platform/async/guard.h"
#include "platform/http/http_error.h"
#include "platform/reactive/provider_container.h"
#include "platform/storage/secure_store.h"

namespace corvel {

// Asks the API for a LoginResult, then hands it to establishSession. The controller may be
// destroyed while the request is pending, so the guard is taken before the first await and checked
// before a member is used again. A failed request leaves by its exception, before any session is
// set up.
QCoro::Task<> SessionController::signInWithPassword(QString email, QString password) {
  const auto self = platform::guardOf(this);
  LoginResult result = co_await parts_.api->postLogin(std::move(email), std::move(password));
  self.ensure();
  co_await establishSession(std::move(result));
}

QCoro::Task<> SessionController::signInWithGoogle(QString idToken) {
  const auto self = platform::guardOf(this);
  LoginResult result = co_await parts_.api->postGoogleLogin(std::move(idToken));
  self.ensure();
  co_await establishSession(std::move(result));
}

// Must run after the session is established, since the account comes from the current staff and
// not from what was typed. With false the stored account is removed. With true but no staff, or an
// e-mail that is blank after trimming, whatever was stored before stays as it is.
void SessionController::rememberAccount(bool remember) {
  const std::shared_ptr<RememberedAccountStore>& store = parts_.rememberedAccounts;
  if (!remember) {
    store->clearRememberedAccount();
    return;
  }
  const CurrentStaff current = parts_.state->currentStaff();
  if (!current.staff) return;
  const QString email = current.staff->email.trimmed();
  if (email.isEmpty()) return;
  store->saveRememberedAccount({email, current.staff->fullName.trimmed()});
}

// The order matters: the sign-out comes first, then the biometric key, then the remembered
// account. An exception from an earlier step ends the task, so the remembered account is still
// there for another try. The sign-out is skipped when no access token is stored or it is empty.
QCoro::Task<> SessionController::forgetAccount(bool signOut) {
  const auto self = platform::guardOf(this);
  if (signOut) {
    const std::optional<QString> token = co_await parts_.tokens->readAccessToken();
    self.ensure();
    if (token && !token->isEmpty()) {
      co_await logout();
      self.ensure();
    }
  }
  co_await revokeBiometricKey();
  self.ensure();
  parts_.rememberedAccounts->clearRememberedAccount();
}

QCoro::Task<> SessionController::revokeBiometricKey() {
  const auto self = platform::guardOf(this);
  // A local owner keeps the key store alive across the awaits, so the last deletion can run
  // without touching the controller again.
  const std::shared_ptr<BiometricKeyStore> keys = parts_.biometricKeys;
  std::optional<BiometricKeyRecord> record;
  bool unreadable = false;
  try {
    record = co_await keys->readBiometricKeyRecord();
  } catch (const platform::SecureStoreError&) {
    unreadable = true;
  }
  // The deletion waits until here because C++ does not allow co_await inside a catch block. A
  // record that cannot be read has no key to send, so it is deleted on the device without a
  // request.
  if (unreadable) {
    co_await keys->deleteBiometricKey();
    co_return;
  }
  if (!record) co_return;
  self.ensure();
  try {
    co_await parts_.api->postBiometricRevoke(record->key);
  } catch (const platform::http::HttpError&) {
    // A failed request does not keep the key: it is deleted all the same.
  }
  // Reached after a successful revocation and after an HttpError. An exception of another type
  // leaves the method before this line and the key stays.
  co_await keys->deleteBiometricKey();
}

}  // namespace corvel
