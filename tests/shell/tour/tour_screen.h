#pragma once
// The welcome tour's screen tests: a screen fixture whose routed pages sit inside the tour's gate,
// as the root places it, with the tour's store on preferences of the test's choosing. Signed out
// at first, with the view's animations off unless a test turns them on.

#include "app/auth/session_state.h"
#include "app/shell/welcome_tour/tour_dots.h"
#include "app/shell/welcome_tour/tour_pager.h"
#include "app/shell/welcome_tour/welcome_tour.h"
#include "app/shell/welcome_tour/welcome_tour_seen.h"
#include "app/shell/welcome_tour_gate.h"
#include "app/ui/gradient_button.h"
#include "app/ui/motion_duration.h"
#include "platform/storage/in_memory_preferences.h"
#include "tests/support/screen_fixture.h"

#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <stdexcept>

namespace corvel::test {

// A staff member of one workplace.
inline Staff tourStaff(const QString& id, const QString& personId,
                       std::optional<QString> storeId = QStringLiteral("s1")) {
  Staff staff;
  staff.id = id;
  staff.personId = personId;
  staff.storeId = std::move(storeId);
  staff.fullName = QStringLiteral("Lan");
  return staff;
}

// Preferences that fail as a broken store does: reads, writes, or both.
class FailingPreferences final : public platform::Preferences {
 public:
  FailingPreferences(bool failReads, bool failWrites) : failReads_(failReads), failWrites_(failWrites) {}

  std::optional<QString> get(const QString& key) const override {
    if (failReads_) throw std::runtime_error("preferences unreadable");
    return values_.get(key);
  }
  void set(const QString& key, const QString& value) override {
    if (failWrites_) throw std::runtime_error("preferences read-only");
    values_.set(key, value);
  }
  void remove(const QString& key) override {
    if (failWrites_) throw std::runtime_error("preferences read-only");
    values_.remove(key);
  }
  QStringList keys() const override { return values_.keys(); }

 private:
  bool failReads_;
  bool failWrites_;
  platform::InMemoryPreferences values_;
};

struct TourScreenOptions {
  QSize size{1280, 800};
  QLocale locale{QLocale::Vietnamese};
  // The tour's preferences; null uses the screen's own in-memory ones.
  platform::Preferences* preferences = nullptr;
  std::vector<platform::Override> overrides;
};

class TourScreen {
 public:
  explicit TourScreen(TourScreenOptions options = {}) {
    platform::Preferences& store = options.preferences ? *options.preferences : preferences;
    ScreenOptions screen;
    screen.signedIn = false;
    screen.size = options.size;
    screen.locale = options.locale;
    screen.overrides.push_back(welcomeTourStoreProvider.overrideWithValue(std::make_shared<WelcomeTourStore>(store)));
    for (platform::Override& override : options.overrides) screen.overrides.push_back(std::move(override));
    app = std::make_unique<ScreenFixture>(std::move(screen));
    setAnimationsDisabled(app->window.get(), true);
    // Around the routed pages, as the root has it.
    QLayout* layout = app->window->layout();
    QWidget* routed = layout->itemAt(0)->widget();
    gate = new WelcomeTourGate(routed, app->window.get());
    layout->addWidget(gate);
    app->settle();
  }

  void signIn(const Staff& staff, const PermissionSet& permissions = everyPermission) {
    setSignedInState(*app->container, staff, permissions);
    app->settle();
  }
  void replay() {
    app->container->notifier(welcomeTourSeenProvider).replayWelcomeTour();
    app->settle();
  }

  // The tour while it shows, else null.
  WelcomeTour* tour() const { return gate->tour(); }
  bool showsTour() const { return tour() && tour()->isVisible(); }

  void pressMain() {
    QTest::mouseClick(tour()->mainButton(), Qt::LeftButton);
    app->settle();
  }
  void pressSkip() {
    QTest::mouseClick(tour()->skipButton(), Qt::LeftButton);
    app->settle();
  }

  platform::InMemoryPreferences preferences;  // before the fixture that reads them
  std::unique_ptr<ScreenFixture> app;
  WelcomeTourGate* gate = nullptr;
};

}  // namespace corvel::test
