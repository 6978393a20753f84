#pragma once
// Whether the signed-in person has seen the welcome tour. The flag belongs to the person, not to
// the employment: it is kept in the preferences under "welcome_tour_seen_" followed by the staff
// key (the person id, or the staff id when there is none), so a workplace switch does not show
// the tour again and another person on the same machine sees it.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <memory>

namespace corvel {
namespace platform {
class Preferences;
}

struct Staff;

inline constexpr char tourSeenKeyPrefix[] = "welcome_tour_seen_";

// The person id of the staff member when it is not empty, otherwise the staff id.
QString tourStaffKey(const Staff& staff);
// "welcome_tour_seen_" followed by the staff key.
QString tourSeenKey(const QString& staffKey);

// Reads and writes the flag in the preferences, which hold texts only: seen is "true".
class WelcomeTourStore {
 public:
  // The preferences must outlive the store.
  explicit WelcomeTourStore(platform::Preferences& preferences) : preferences_(preferences) {}

  // The flag under the key; false when absent. Throws when the preferences cannot be read or
  // hold something else than "true" or "false" there.
  bool readSeen(const QString& key) const;
  void writeSeen(const QString& key);
  void removeSeen(const QString& key);

 private:
  platform::Preferences& preferences_;
};

// The store of the container; the program and the tests put theirs in (it needs the platform's
// preferences).
extern const platform::Provider<std::shared_ptr<WelcomeTourStore>> welcomeTourStoreProvider;

// True when there is nothing to show: nobody signed in, an empty staff key, the flag set, or
// preferences that could not be read. Built again whenever the signed-in staff member changes
// (sign-in, sign-out, workplace switch); not one of the session resets.
class WelcomeTourSeenNotifier : public platform::AsyncNotifier<bool> {
 public:
  [[nodiscard]] QCoro::Task<bool> build() override;
  // With a staff member signed in: stores the flag (a failure is ignored), then holds true.
  void markWelcomeTourSeen();
  // With a staff member signed in: holds false at once, then removes the flag (a failure is
  // ignored), so that the tour shows again.
  void replayWelcomeTour();
};

extern const platform::AsyncNotifierProvider<WelcomeTourSeenNotifier> welcomeTourSeenProvider;

}  // namespace corvel
