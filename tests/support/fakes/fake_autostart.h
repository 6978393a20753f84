/*
 * Keeps autostart commands in a map by name and counts the attempts to change them, throwing
 * instead when a test has set a failure flag.
 */
#pragma once
// Autostart values in memory; a test can make the system refuse reads or writes.

#include "platform/desktop/autostart.h"

#include <QMap>
#include <stdexcept>

namespace corvel::test {

class FakeAutostart final : public platform::Autostart {
 public:
  // A name that was never written gives nullopt, which differs from a stored empty command.
  std::optional<QString> readRunValue(const QString& name) override {
    if (readFails) throw std::runtime_error("autostart read refused");
    const auto found = values.constFind(name);
    if (found == values.constEnd()) return std::nullopt;
    return *found;
  }
  // Counted before the failure check, so refused attempts count too, while the stored values stay
  // unchanged.
  void writeRunValue(const QString& name, const QString& command) override {
    ++writes;
    if (writeFails) throw std::runtime_error("autostart write refused");
    values.insert(name, command);
  }
  void deleteRunValue(const QString& name) override {
    ++deletes;
    if (writeFails) throw std::runtime_error("autostart delete refused");
    values.remove(name);
  }

  QMap<QString, QString> values;
  bool readFails = false;
  bool writeFails = false;  // writes and deletes
  int writes = 0;
  int deletes = 0;
};

}  // namespace corvel::test
