#pragma once
// Preferences in a QSettings INI file of their own. Every change is written to the file at once.

#include "platform/storage/preferences.h"

#include <QSettings>
#include <memory>

namespace corvel::platform {

class SettingsPreferences final : public Preferences {
 public:
  // The user's file of the program: organisation "Pemdax", application "CorvelStaff".
  SettingsPreferences();
  // A file at filePath (tests).
  explicit SettingsPreferences(const QString& filePath);

  std::optional<QString> get(const QString& key) const override;
  void set(const QString& key, const QString& value) override;
  void remove(const QString& key) override;
  QStringList keys() const override;

  QString fileName() const { return settings_->fileName(); }

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace corvel::platform
