#pragma once
// The autostart values as XDG autostart entries: "<folder>/<name>.desktop" (Type=Application, Name=
// the program's name) whose Exec line holds the command. Inside double quotes the Exec escaping
// applies: a backslash before each double quote, backtick, dollar sign and backslash.

#include "platform/desktop/autostart.h"

namespace corvel::platform {

class XdgAutostart final : public Autostart {
 public:
  // "$XDG_CONFIG_HOME/autostart" (~/.config/autostart when unset).
  static QString defaultFolder();

  explicit XdgAutostart(QString programName, QString folder = defaultFolder());

  std::optional<QString> readRunValue(const QString& name) override;
  void writeRunValue(const QString& name, const QString& command) override;
  void deleteRunValue(const QString& name) override;

  QString entryPath(const QString& name) const;

 private:
  QString programName_;
  QString folder_;
};

// The command as an Exec value, and back: the text between double quotes escaped or unescaped.
QString execValueOf(const QString& command);
QString commandOfExecValue(const QString& exec);

}  // namespace corvel::platform
