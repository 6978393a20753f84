/*
 * Holds text preferences in one QSettings object, which the constructors create and the other
 * methods share; set and remove change it and then sync.
 */
#include "platform/storage/settings_preferences.h"

namespace corvel::platform {

SettingsPreferences::SettingsPreferences()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pemdax"),
                                            QStringLiteral("CorvelStaff"))) {}

SettingsPreferences::SettingsPreferences(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

std::optional<QString> SettingsPreferences::get(const QString& key) const {
  // Tells a missing key from a stored empty text: value().toString() would give an empty string
  // for both.
  if (!settings_->contains(key)) return std::nullopt;
  return settings_->value(key).toString();
}

void SettingsPreferences::set(const QString& key, const QString& value) {
  settings_->setValue(key, value);
  settings_->sync();
}

void SettingsPreferences::remove(const QString& key) {
  if (key.isEmpty()) return;  // QSettings would take an empty key for "everything"
  settings_->remove(key);
  settings_->sync();
}

QStringList SettingsPreferences::keys() const {
  QStringList all = settings_->allKeys();
  // Sorts by character code, so "Zoom" comes before "alpha".
  all.sort();
  return all;
}

}  // namespace corvel::platform
