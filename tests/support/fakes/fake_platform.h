#pragma once
// A registry of fakes of every platform service, registered in the runner's order. A fake is made when
// the app or the test first asks for it; the accessors hand out the fake itself (and throw
// std::logic_error for a service that a test replaced with something else).
//
//   corvel::test::FakePlatform platform;
//   AppLaunch launch{{}, &platform.registry()};
//   platform.secureStore().setUnavailable(true);

#include "platform/services/platform_registry.h"
#include "platform/storage/in_memory_preferences.h"
#include "platform/storage/in_memory_secure_store.h"
#include "tests/support/fakes/fake_autostart.h"
#include "tests/support/fakes/fake_desktop_notifier.h"
#include "tests/support/fakes/fake_services.h"
#include "tests/support/fakes/fake_tray.h"
#include "tests/support/fakes/fake_window_manager.h"

namespace corvel::test {

class FakePlatform {
 public:
  FakePlatform();

  platform::PlatformRegistry& registry() { return registry_; }

  FakeAudioPlayer& audio();
  FakeConnectivity& connectivity();
  FakeFileSelector& fileSelector();
  platform::InMemorySecureStore& secureStore();
  FakeGeolocation& geolocation();
  FakeScreenInfo& screenInfo();
  FakeSharing& sharing();
  FakeTray& tray();
  FakeDesktopNotifier& desktopNotifier();
  FakeLinkOpener& linkOpener();
  FakeWindowManager& windowManager();
  platform::InMemoryPreferences& preferences();
  FakeAutostart& autostart();
  // From now on the tray cannot be made (call it before the tray is first used).
  void failTray();

 private:
  platform::PlatformRegistry registry_;
};

// Registers one fake of every service in registry (a test may then replace single ones).
void registerFakePlatformServices(platform::PlatformRegistry& registry);

}  // namespace corvel::test
