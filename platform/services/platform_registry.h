#pragma once
// The platform services of one process, reached by their interface. Each service is registered with a
// factory and made at its first use; the registry owns what it made and destroys it in the reverse order.
// The runner registers the Qt implementations; tests register fakes.
//
//   registry.add<platform::Tray>([] { return std::make_unique<platform::QtTray>(); });
//   platform::Tray& tray = registry.get<platform::Tray>();

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace corvel::platform {

class AudioPlayer;
class Autostart;
class Connectivity;
class DesktopNotifier;
class FileSelector;
class SecureStore;
class Geolocation;
class ScreenInfo;
class Sharing;
class Tray;
class LinkOpener;
class WindowManager;
class Preferences;

enum class ServiceKind {
  audioPlayback,
  connectivity,
  fileSelection,
  secureStorage,
  geolocation,
  screenInfo,
  sharing,
  tray,
  desktopNotifications,
  linkOpening,
  windowManagement,
  preferences,
  autostart,
};
QString serviceKindName(ServiceKind kind);

// The kind of each service interface.
template <class Service>
struct ServiceKindOf;
template <>
struct ServiceKindOf<AudioPlayer> {
  static constexpr ServiceKind value = ServiceKind::audioPlayback;
};
template <>
struct ServiceKindOf<Connectivity> {
  static constexpr ServiceKind value = ServiceKind::connectivity;
};
template <>
struct ServiceKindOf<FileSelector> {
  static constexpr ServiceKind value = ServiceKind::fileSelection;
};
template <>
struct ServiceKindOf<SecureStore> {
  static constexpr ServiceKind value = ServiceKind::secureStorage;
};
template <>
struct ServiceKindOf<Geolocation> {
  static constexpr ServiceKind value = ServiceKind::geolocation;
};
template <>
struct ServiceKindOf<ScreenInfo> {
  static constexpr ServiceKind value = ServiceKind::screenInfo;
};
template <>
struct ServiceKindOf<Sharing> {
  static constexpr ServiceKind value = ServiceKind::sharing;
};
template <>
struct ServiceKindOf<Tray> {
  static constexpr ServiceKind value = ServiceKind::tray;
};
template <>
struct ServiceKindOf<DesktopNotifier> {
  static constexpr ServiceKind value = ServiceKind::desktopNotifications;
};
template <>
struct ServiceKindOf<LinkOpener> {
  static constexpr ServiceKind value = ServiceKind::linkOpening;
};
template <>
struct ServiceKindOf<WindowManager> {
  static constexpr ServiceKind value = ServiceKind::windowManagement;
};
template <>
struct ServiceKindOf<Preferences> {
  static constexpr ServiceKind value = ServiceKind::preferences;
};

template <>
struct ServiceKindOf<Autostart> {
  static constexpr ServiceKind value = ServiceKind::autostart;
};

class PlatformRegistry {
 public:
  template <class Service>
  using Factory = std::function<std::unique_ptr<Service>()>;

  PlatformRegistry();
  ~PlatformRegistry();
  PlatformRegistry(const PlatformRegistry&) = delete;
  PlatformRegistry& operator=(const PlatformRegistry&) = delete;

  // Registers the factory of Service. A second registration replaces the first as long as the service
  // has not been made yet (std::logic_error afterwards); the kind keeps its place in kinds().
  template <class Service>
  void add(Factory<Service> factory) {
    addErased(ServiceKindOf<Service>::value, [factory = std::move(factory)]() -> Instance {
      std::unique_ptr<Service> made = factory ? factory() : nullptr;
      return Instance(made.release(), [](void* service) { delete static_cast<Service*>(service); });
    });
  }

  // The service, made now when this is its first use. std::logic_error when it was never registered or
  // its factory made nothing.
  template <class Service>
  Service& get() {
    return *static_cast<Service*>(getErased(ServiceKindOf<Service>::value));
  }

  bool contains(ServiceKind kind) const;
  bool isCreated(ServiceKind kind) const;
  // The registered kinds, in the order of their first registration.
  QList<ServiceKind> kinds() const;

 private:
  using Instance = std::unique_ptr<void, void (*)(void*)>;
  struct Entry;

  void addErased(ServiceKind kind, std::function<Instance()> make);
  void* getErased(ServiceKind kind);
  Entry* find(ServiceKind kind) const;

  std::vector<std::unique_ptr<Entry>> entries_;  // in registration order
  std::vector<Entry*> creationOrder_;
};

}  // namespace corvel::platform
