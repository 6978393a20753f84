/*
 * Joins the session to the program in two stages. initSession fills reset entries and needs no
 * container, while makeSessionStores and sessionOverrides prepare what a container is built with.
 * The overrides hand over the shared store pointers as they are, so two containers given the same
 * SessionStores work on the same store objects.
 */
#include "app/auth/session_init.h"

#include "app/auth/auth_providers.h"
#include "app/auth/login/biometric_key_store.h"
#include "app/auth/login/remembered_account.h"
#include "app/auth/session_auth_bridge.h"
#include "app/auth/session_resets.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "app/auth/workplace.h"
#include "app/core/data_groups/data_groups.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"

namespace corvel {
namespace {

// Watches instead of reading once, so the answer follows currentStaffProvider through each sign-in
// and sign-out.
bool buildSessionSignedIn(platform::Ref ref) { return ref.watch(currentStaffProvider).signedIn(); }

}  // namespace

void initSession() {
  initSessionResets();
  initRememberedAccount();
  // The provider's name must stand in the reset table, otherwise this call throws
  // std::logic_error.
  bindSessionReset(workplacesProvider);
  bindDataGroupProvider(workplacesProvider);
}

SessionStores makeSessionStores(platform::SecureStore& secureStore, platform::Preferences& preferences) {
  return SessionStores{
      .tokens = std::make_shared<TokenStore>(secureStore, preferences),
      .rememberedAccounts = std::make_shared<RememberedAccountStore>(preferences),
      .biometricKeys = std::make_shared<BiometricKeyStore>(secureStore),
  };
}

std::vector<platform::Override> sessionOverrides(const SessionStores& stores) {
  return {
      tokenStoreProvider.overrideWithValue(stores.tokens),
      rememberedAccountStoreProvider.overrideWithValue(stores.rememberedAccounts),
      biometricKeyStoreProvider.overrideWithValue(stores.biometricKeys),
      authSessionProvider.overrideWith(buildSessionAuthBridge),
      sessionSignedInProvider.overrideWith(buildSessionSignedIn),
  };
}

}  // namespace corvel
