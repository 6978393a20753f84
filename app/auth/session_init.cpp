#include "app/auth/session_init.h"

#include "app/auth/login/remembered_account.h"
#include "app/auth/refresh_exchange.h"
#include "app/auth/session_auth_bridge.h"
#include "app/auth/session_resets.h"
#include "app/auth/session_state.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

bool staffSignedIn(platform::ProviderContainer& container) {
  return container.read(currentStaffProvider).signedIn();
}

}  // namespace

void initSession() {
  initSessionResets();
  initRememberedAccount();
  setSessionSignedInCheck(staffSignedIn);
  setAuthSessionFactory(buildSessionAuthBridge);
}

}  // namespace corvel
