/*
 * Builds a provider container over in-memory stores with the in-process service as its API
 * address, then stores a token and sets the current staff member through it. The session overrides
 * are made from the stores, so the stores come before the container. Signing in at another store
 * later swaps the token and the staff member inside that same container.
 */
#include "tests/support/signed_in_stand_in.h"

#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "app/core/net/api_client_provider.h"
#include "tests/support/run_task.h"
#include "tests/support/test_ca.h"

namespace corvel::test {

// The stores are built from secureStore and preferences, so those two members have to stay
// declared before stores.
SignedInStandIn::SignedInStandIn(std::vector<platform::Override> extra)
    : stores(makeSessionStores(secureStore, preferences)) {
  std::vector<platform::Override> all = sessionOverrides(stores);
  ApiClientSettings settings;
  settings.apiBaseUrl = standIn.apiBaseUrl();
  all.push_back(apiClientSettingsProvider.overrideWithValue(settings));
  // The caller's overrides go in last, so that they win over the session's and the address set
  // above.
  for (platform::Override& override : extra) all.push_back(std::move(override));
  container = std::make_unique<platform::ProviderContainer>(std::move(all));
  (void)runTask(stores.tokens->saveTokens(standIn.issueToken(), QStringLiteral("refresh-demo")));
  setCurrentStaff(demoStaff());
}

SignedInStandIn::~SignedInStandIn() = default;

Staff SignedInStandIn::demoStaff() {
  Staff staff;
  staff.id = QString::fromLatin1(StandIn::demoStaffId);
  staff.storeId = QString::fromLatin1(demoStoreId);
  staff.fullName = QStringLiteral("Nguyễn Minh Demo");
  return staff;
}

void SignedInStandIn::signInAtStore(const QString& storeId) {
  nlohmann::json& data = service().state().data();
  const QString staffId = QStringLiteral("staff-of-") + storeId;
  // A store that the service already knows keeps its data.
  if (!service().state().storeById(storeId)) {
    nlohmann::json store = {{"id", storeId.toStdString()}, {"name", "Another store"}};
    data["stores"].push_back(std::move(store));
  }
  const QString email = staffId + QStringLiteral("@corvel.vn");
  nlohmann::json staffEntry = {{"id", staffId.toStdString()},
                               {"store_id", storeId.toStdString()},
                               {"email", email.toStdString()},
                               {"role", "staff"}};
  // The entry joins the service's data before issueToken is called with the same id.
  data["staff"].push_back(std::move(staffEntry));
  (void)runTask(stores.tokens->saveTokens(standIn.issueToken(staffId), QStringLiteral("refresh-other")));
  Staff staff;
  staff.id = staffId;
  staff.storeId = storeId;
  setCurrentStaff(staff);
}

void SignedInStandIn::setCurrentStaff(std::optional<Staff> staff) {
  container->notifier(currentStaffProvider).setCurrentStaff(std::move(staff));
}

void SignedInStandInTest::initTestCase() { trustTestCa(); }

}  // namespace corvel::test
