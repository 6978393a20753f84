/*
 * Keeps preferences in a map that lives and dies with the object, optionally starting from given
 * values.
 */
#pragma once
// Preferences held in memory, for tests.

#include "platform/storage/preferences.h"

#include <QMap>

namespace corvel::platform {

class InMemoryPreferences final : public Preferences {
 public:
  InMemoryPreferences() = default;
  explicit InMemoryPreferences(QMap<QString, QString> values) : values_(std::move(values)) {}

  std::optional<QString> get(const QString& key) const override;
  void set(const QString& key, const QString& value) override;
  void remove(const QString& key) override;
  QStringList keys() const override;

 private:
  // A QMap rather than a hash, because Preferences promises keys() in sorted order.
  QMap<QString, QString> values_;
};

}  // namespace corvel::platform
