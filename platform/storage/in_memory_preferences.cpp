/*
 * Answers each preference call directly from the map.
 */
#include "platform/storage/in_memory_preferences.h"

namespace corvel::platform {

// An empty stored string is still a value; only a missing key gives nothing.
std::optional<QString> InMemoryPreferences::get(const QString& key) const {
  const auto found = values_.constFind(key);
  if (found == values_.cend()) return std::nullopt;
  return *found;
}

// insert replaces the value of an existing key.
void InMemoryPreferences::set(const QString& key, const QString& value) { values_.insert(key, value); }

void InMemoryPreferences::remove(const QString& key) { values_.remove(key); }

QStringList InMemoryPreferences::keys() const { return values_.keys(); }

}  // namespace corvel::platform
