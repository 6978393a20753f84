#pragma once
// The stand-in together with a provider container that talks to it as a signed-in staff member:
// the session's real stores and ApiClient, a token of the stand-in stored, and the staff member
// set as the current staff. For the tests of repositories and providers that load a store's or a
// staff member's data.

#include "app/auth/session_init.h"
#include "app/auth/staff.h"
#include "platform/reactive/provider_container.h"
#include "platform/storage/in_memory_preferences.h"
#include "platform/storage/in_memory_secure_store.h"
#include "tests/support/stand_in.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace corvel::test {

class SignedInStandIn {
 public:
  // The demo staff member of the seed, at its store.
  static constexpr char demoStoreId[] = "store-demo";

  explicit SignedInStandIn(std::vector<platform::Override> extra = {});
  ~SignedInStandIn();

  // Adds a staff member of that store to the stand-in (the store too, when new) and signs in as it.
  void signInAtStore(const QString& storeId);
  // Sets the current staff member (none: nobody is signed in); the stand-in's token is the demo
  // staff member's unless signInAtStore made another.
  void setCurrentStaff(std::optional<Staff> staff);
  // The demo staff member of the seed.
  static Staff demoStaff();

  devservice::DevService& service() { return standIn.service(); }
  platform::ProviderContainer& operator*() { return *container; }

  StandIn standIn;
  platform::InMemorySecureStore secureStore;
  platform::InMemoryPreferences preferences;
  SessionStores stores;
  std::unique_ptr<platform::ProviderContainer> container;
};

// A test class whose every test function starts with a fresh SignedInStandIn in fx.
class SignedInStandInTest : public QObject {
  Q_OBJECT

 protected:
  std::unique_ptr<SignedInStandIn> fx;

 private Q_SLOTS:
  void initTestCase();
  void init() { fx = std::make_unique<SignedInStandIn>(); }
  void cleanup() { fx.reset(); }
};

}  // namespace corvel::test
