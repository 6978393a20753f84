#pragma once
// How the session binds itself into the program. initSession, which main calls once before the
// provider container exists, binds the session's own entries of the session resets (the
// remembered account among them). sessionOverrides is the session's part of every container that
// runs it, the program's and the tests' alike: its stores, and the answers it gives to what core
// declares of it (the session ApiClient's interceptors ask, whether somebody is signed in for the
// session keep-alives).

#include "platform/reactive/provider.h"

#include <memory>
#include <vector>

namespace corvel {
namespace platform {
class Preferences;
class SecureStore;
}  // namespace platform

class BiometricKeyStore;
class RememberedAccountStore;
class TokenStore;

void initSession();

// The session's stores, on the platform's secure store and preferences.
struct SessionStores {
  std::shared_ptr<TokenStore> tokens;
  std::shared_ptr<RememberedAccountStore> rememberedAccounts;
  std::shared_ptr<BiometricKeyStore> biometricKeys;
};
// Both stores must outlive what is made on them.
SessionStores makeSessionStores(platform::SecureStore& secureStore, platform::Preferences& preferences);

std::vector<platform::Override> sessionOverrides(const SessionStores& stores);

}  // namespace corvel
