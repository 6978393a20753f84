/*
 * Type-erased half of the registry, behind the add and get templates. addErased files a factory
 * under its kind, getErased runs it at the first request and keeps the result, and the destructor
 * resets the results. entries_ owns the entries, while creationOrder_ only points at those whose
 * instance exists, in the order they were made.
 */
#include "platform/services/platform_registry.h"

#include <stdexcept>

namespace corvel::platform {
namespace {

std::logic_error serviceError(const char* what, ServiceKind kind) {
  return std::logic_error(std::string(what) + serviceKindName(kind).toStdString());
}

}  // namespace

// Held through unique_ptr in entries_, so the pointers in creationOrder_ stay valid when that
// vector grows.
struct PlatformRegistry::Entry {
  ServiceKind kind;
  std::function<Instance()> make;
  // A void pointer has no default deleter, so an unmade entry carries a null with a deleter that
  // does nothing; moving a made instance in brings the real deleter along.
  Instance instance{nullptr, [](void*) {}};
};

QString serviceKindName(ServiceKind kind) {
  switch (kind) {
    case ServiceKind::audioPlayback: return QStringLiteral("audio playback");
    case ServiceKind::connectivity: return QStringLiteral("connectivity");
    case ServiceKind::fileSelection: return QStringLiteral("file selection");
    case ServiceKind::secureStorage: return QStringLiteral("secure storage");
    case ServiceKind::geolocation: return QStringLiteral("geolocation");
    case ServiceKind::screenInfo: return QStringLiteral("screen information");
    case ServiceKind::sharing: return QStringLiteral("sharing");
    case ServiceKind::tray: return QStringLiteral("tray");
    case ServiceKind::desktopNotifications: return QStringLiteral("desktop notifications");
    case ServiceKind::linkOpening: return QStringLiteral("link opening");
    case ServiceKind::windowManagement: return QStringLiteral("window management");
    case ServiceKind::preferences: return QStringLiteral("preferences");
    case ServiceKind::autostart: return QStringLiteral("autostart");
  }
  // Reached only by a value that is no enumerator. Without a default label the compiler can warn
  // when a new kind has no case.
  return QStringLiteral("unknown");
}

PlatformRegistry::PlatformRegistry() = default;

PlatformRegistry::~PlatformRegistry() {
  // Later services may use earlier ones while they go.
  for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it) (*it)->instance.reset();
}

PlatformRegistry::Entry* PlatformRegistry::find(ServiceKind kind) const {
  for (const auto& entry : entries_) {
    if (entry->kind == kind) return entry.get();
  }
  return nullptr;
}

void PlatformRegistry::addErased(ServiceKind kind, std::function<Instance()> make) {
  if (Entry* entry = find(kind)) {
    // get hands out a plain reference to the instance, so the factory can be swapped only while no
    // instance exists.
    if (entry->instance) {
      throw serviceError("platform service already in use: ", kind);
    }
    entry->make = std::move(make);
    return;
  }
  auto entry = std::make_unique<Entry>();
  entry->kind = kind;
  entry->make = std::move(make);
  entries_.push_back(std::move(entry));
}

void* PlatformRegistry::getErased(ServiceKind kind) {
  Entry* entry = find(kind);
  if (!entry) {
    throw serviceError("platform service not registered: ", kind);
  }
  if (!entry->instance) {
    // The factory may call get for another service. If the tray's factory asks for preferences,
    // preferences enters creationOrder_ first and is therefore destroyed after the tray.
    Instance made = entry->make();
    // An empty result, like a throwing factory, leaves the entry unmade, so the next get runs the
    // factory again.
    if (!made) {
      throw serviceError("platform service could not be made: ", kind);
    }
    entry->instance = std::move(made);
    creationOrder_.push_back(entry);
  }
  return entry->instance.get();
}

bool PlatformRegistry::contains(ServiceKind kind) const { return find(kind) != nullptr; }

bool PlatformRegistry::isCreated(ServiceKind kind) const {
  const Entry* entry = find(kind);
  return entry && entry->instance;
}

QList<ServiceKind> PlatformRegistry::kinds() const {
  QList<ServiceKind> kinds;
  for (const auto& entry : entries_) kinds.append(entry->kind);
  return kinds;
}

}  // namespace corvel::platform
