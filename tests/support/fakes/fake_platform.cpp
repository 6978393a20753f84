/*
 * Fills a platform registry with fakes and hands them back to tests under their concrete types.
 * The app code asks the registry for an interface, a test asks FakePlatform for the fake, and both
 * reach the service through the same registry, so what a test sets is what the app meets. The
 * typed accessors all go through fakeOf, which checks that the registered service is still the
 * expected fake.
 */
#include "tests/support/fakes/fake_platform.h"

#include <stdexcept>

namespace corvel::test {
namespace {

// The fake behind Service; std::logic_error when a test replaced it with something else.
template <class Fake, class Service>
Fake& fakeOf(platform::PlatformRegistry& registry) {
  // The cast is made on a pointer, so a mismatch gives null and can be reported with a clear
  // message instead of std::bad_cast.
  auto* fake = dynamic_cast<Fake*>(&registry.get<Service>());
  if (!fake) {
    throw std::logic_error("FakePlatform: the service was replaced by another implementation");
  }
  return *fake;
}

}  // namespace

// Each fake is registered under its interface as a factory. A service that gets an accessor below
// needs an entry here of the same concrete type, or fakeOf throws.
void registerFakePlatformServices(platform::PlatformRegistry& registry) {
  using namespace platform;
  registry.add<AudioPlayer>([] { return std::make_unique<FakeAudioPlayer>(); });
  registry.add<Connectivity>([] { return std::make_unique<FakeConnectivity>(); });
  registry.add<FileSelector>([] { return std::make_unique<FakeFileSelector>(); });
  registry.add<SecureStore>([] { return std::make_unique<InMemorySecureStore>(); });
  registry.add<Geolocation>([] { return std::make_unique<FakeGeolocation>(); });
  registry.add<ScreenInfo>([] { return std::make_unique<FakeScreenInfo>(); });
  registry.add<Sharing>([] { return std::make_unique<FakeSharing>(); });
  registry.add<Tray>([] { return std::make_unique<FakeTray>(); });
  registry.add<DesktopNotifier>([] { return std::make_unique<FakeDesktopNotifier>(); });
  registry.add<LinkOpener>([] { return std::make_unique<FakeLinkOpener>(); });
  registry.add<WindowManager>([] { return std::make_unique<FakeWindowManager>(); });
  registry.add<Preferences>([] { return std::make_unique<InMemoryPreferences>(); });
  registry.add<Autostart>([] { return std::make_unique<FakeAutostart>(); });
}

// The registry is filled before any accessor can be called.
FakePlatform::FakePlatform() { registerFakePlatformServices(registry_); }

FakeAudioPlayer& FakePlatform::audio() { return fakeOf<FakeAudioPlayer, platform::AudioPlayer>(registry_); }
FakeConnectivity& FakePlatform::connectivity() { return fakeOf<FakeConnectivity, platform::Connectivity>(registry_); }
FakeFileSelector& FakePlatform::fileSelector() { return fakeOf<FakeFileSelector, platform::FileSelector>(registry_); }
platform::InMemorySecureStore& FakePlatform::secureStore() {
  return fakeOf<platform::InMemorySecureStore, platform::SecureStore>(registry_);
}
FakeGeolocation& FakePlatform::geolocation() { return fakeOf<FakeGeolocation, platform::Geolocation>(registry_); }
FakeScreenInfo& FakePlatform::screenInfo() { return fakeOf<FakeScreenInfo, platform::ScreenInfo>(registry_); }
FakeSharing& FakePlatform::sharing() { return fakeOf<FakeSharing, platform::Sharing>(registry_); }
FakeTray& FakePlatform::tray() { return fakeOf<FakeTray, platform::Tray>(registry_); }
FakeDesktopNotifier& FakePlatform::desktopNotifier() {
  return fakeOf<FakeDesktopNotifier, platform::DesktopNotifier>(registry_);
}
FakeLinkOpener& FakePlatform::linkOpener() { return fakeOf<FakeLinkOpener, platform::LinkOpener>(registry_); }
FakeWindowManager& FakePlatform::windowManager() {
  return fakeOf<FakeWindowManager, platform::WindowManager>(registry_);
}
platform::InMemoryPreferences& FakePlatform::preferences() {
  return fakeOf<platform::InMemoryPreferences, platform::Preferences>(registry_);
}

FakeAutostart& FakePlatform::autostart() { return fakeOf<FakeAutostart, platform::Autostart>(registry_); }

// Registers Tray again with a fake built with true. The concrete type is still FakeTray, so tray()
// keeps working afterwards.
void FakePlatform::failTray() {
  registry_.add<platform::Tray>([] { return std::make_unique<FakeTray>(true); });
}

}  // namespace corvel::test
