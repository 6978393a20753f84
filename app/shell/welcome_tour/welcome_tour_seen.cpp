/*
 * Loads, stores and clears the flag that says whether the signed-in person has seen the tour.
 * build gives the first value from the preferences; markWelcomeTourSeen and replayWelcomeTour then
 * change the stored flag and set the state themselves, so watchers follow without another load. A
 * storage failure is logged by its type and does not reach the caller.
 */
#include "app/shell/welcome_tour/welcome_tour_seen.h"

#include "app/auth/session_state.h"
#include "app/core/error_hooks/error_type_name.h"
#include "app/core/log/debug_log.h"
#include "platform/reactive/provider_container.h"
#include "platform/reactive/required_provider.h"
#include "platform/storage/preferences.h"

#include <stdexcept>

namespace corvel {
namespace {

const QString seenText = QStringLiteral("true");
const QString notSeenText = QStringLiteral("false");

// The log names only the failure's type.
QString describeCurrent() { return errorTypeName(std::current_exception()); }

// The staff key of the signed-in staff member; none while nobody is signed in.
std::optional<QString> signedInStaffKey(const platform::Ref& ref) {
  const CurrentStaff current = ref.read(currentStaffProvider);
  if (!current.staff) return std::nullopt;
  return tourStaffKey(*current.staff);
}

}  // namespace

// With person id "p7" and staff id "s3" the key is "p7", and the flag lies under
// "welcome_tour_seen_p7"; with an empty person id it is "s3".
QString tourStaffKey(const Staff& staff) { return staff.personId.isEmpty() ? staff.id : staff.personId; }

QString tourSeenKey(const QString& staffKey) { return QString::fromLatin1(tourSeenKeyPrefix) + staffKey; }

bool WelcomeTourStore::readSeen(const QString& key) const {
  const std::optional<QString> stored = preferences_.get(key);
  if (!stored || *stored == notSeenText) return false;
  if (*stored == seenText) return true;
  // Any other text counts as damage, not as unseen; build catches this and answers true.
  throw std::runtime_error("the welcome tour's flag is not a bool");
}

void WelcomeTourStore::writeSeen(const QString& key) { preferences_.set(key, seenText); }

void WelcomeTourStore::removeSeen(const QString& key) { preferences_.remove(key); }

QCoro::Task<bool> WelcomeTourSeenNotifier::build() {
  const platform::Ref ref = this->ref();
  // Watched, so that another staff member brings a new build; the store below is only read.
  const CurrentStaff current = ref.watch(currentStaffProvider);
  if (!current.staff) co_return true;
  const QString staffKey = tourStaffKey(*current.staff);
  // An empty key would leave the bare prefix, one flag shared by all who have no id.
  if (staffKey.isEmpty()) co_return true;
  const std::shared_ptr<WelcomeTourStore> store = ref.read(welcomeTourStoreProvider);
  try {
    co_return store->readSeen(tourSeenKey(staffKey));
  } catch (...) {
    // Rather no tour than one on every start.
    debugLog("[tour] ", QStringLiteral("đọc cờ hướng dẫn hỏng ⇒ như đã xem: ") + describeCurrent());
    co_return true;
  }
}

void WelcomeTourSeenNotifier::markWelcomeTourSeen() {
  const std::optional<QString> staffKey = signedInStaffKey(ref());
  if (!staffKey) return;
  if (!staffKey->isEmpty()) {
    try {
      ref().read(welcomeTourStoreProvider)->writeSeen(tourSeenKey(*staffKey));
    } catch (...) {
      debugLog("[tour] ", QStringLiteral("ghi cờ hướng dẫn hỏng: ") + describeCurrent());
    }
  }
  // Set even when the write failed or was left out, so the tour closes anyway; a later build goes
  // by what is stored.
  setState(platform::AsyncValue<bool>::data(true));
}

void WelcomeTourSeenNotifier::replayWelcomeTour() {
  const std::optional<QString> staffKey = signedInStaffKey(ref());
  if (!staffKey) return;
  // Set before the removal, so the tour shows even if that fails. The old "true" then stays
  // stored, and a later build reads it as seen.
  setState(platform::AsyncValue<bool>::data(false));
  if (staffKey->isEmpty()) return;
  try {
    ref().read(welcomeTourStoreProvider)->removeSeen(tourSeenKey(*staffKey));
  } catch (...) {
    debugLog("[tour] ", QStringLiteral("xoá cờ hướng dẫn hỏng: ") + describeCurrent());
  }
}

const platform::Provider<std::shared_ptr<WelcomeTourStore>> welcomeTourStoreProvider =
    platform::requiredProvider<std::shared_ptr<WelcomeTourStore>>(QStringLiteral("welcomeTourStoreProvider"));

const platform::AsyncNotifierProvider<WelcomeTourSeenNotifier> welcomeTourSeenProvider{
    {.name = QStringLiteral("welcomeTourSeenProvider")}};

}  // namespace corvel
