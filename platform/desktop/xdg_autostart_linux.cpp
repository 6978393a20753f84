/*
 * Keeps autostart commands on disk as desktop entry files, one file per value name. A write turns
 * the command into an Exec value and replaces the whole file; a read finds the Exec line in the
 * main group and turns it back, so callers handle plain commands. The object holds just the
 * program name and the folder. A missing entry is a normal result for reading and deleting, while
 * a failed file operation throws std::runtime_error.
 */
#include "platform/desktop/xdg_autostart_linux.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <stdexcept>

namespace corvel::platform {
namespace {

const QString entryGroup = QStringLiteral("[Desktop Entry]");
const QString execKey = QStringLiteral("Exec=");

bool isEscapedInQuotes(QChar c) { return c == u'"' || c == u'`' || c == u'$' || c == u'\\'; }

std::runtime_error autostartError(const QString& what, const QString& path, const QString& reason) {
  const QString message = what + QStringLiteral(" \"") + path + QStringLiteral("\": ") + reason;
  return std::runtime_error(message.toStdString());
}

}  // namespace

// With fewer than two double quotes the command comes back unchanged. Otherwise "/opt/a$b/run"
// --tray becomes "/opt/a\$b/run" --tray, and a double quote between the outer two is escaped as
// well.
QString execValueOf(const QString& command) {
  // The quoted part runs from the first double quote to the last one; the arguments after it
  // have none.
  const qsizetype open = command.indexOf(u'"');
  const qsizetype close = command.lastIndexOf(u'"');
  if (open < 0 || close <= open) return command;
  QString exec = command.left(open + 1);
  for (qsizetype i = open + 1; i < close; ++i) {
    if (isEscapedInQuotes(command[i])) exec += u'\\';
    exec += command[i];
  }
  return exec + command.mid(close);
}

QString commandOfExecValue(const QString& exec) {
  QString command;
  bool quoted = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    // The pair is consumed whole through ++i, so an escaped quote never reaches the toggle below
    // and cannot end the quoted part.
    if (quoted && c == u'\\' && i + 1 < exec.size() && isEscapedInQuotes(exec[i + 1])) {
      command += exec[++i];
      continue;
    }
    if (c == u'"') quoted = !quoted;
    command += c;
  }
  return command;
}

QString XdgAutostart::defaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

XdgAutostart::XdgAutostart(QString programName, QString folder)
    : programName_(std::move(programName)), folder_(std::move(folder)) {}

QString XdgAutostart::entryPath(const QString& name) const {
  return folder_ + u'/' + name + QStringLiteral(".desktop");
}

std::optional<QString> XdgAutostart::readRunValue(const QString& name) {
  const QString path = entryPath(name);
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    throw autostartError(QStringLiteral("cannot read"), path, file.errorString());
  }
  bool inEntry = false;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    if (line.startsWith(u'[')) {
      // Each group header decides anew, so an Exec line in another group, such as a desktop
      // action, is passed over.
      inEntry = line.trimmed() == entryGroup;
      continue;
    }
    if (inEntry && line.startsWith(execKey)) return commandOfExecValue(line.mid(execKey.size()));
  }
  return std::nullopt;
}

void XdgAutostart::writeRunValue(const QString& name, const QString& command) {
  const QString path = entryPath(name);
  if (!QDir().mkpath(folder_)) throw autostartError(QStringLiteral("cannot make"), folder_, QStringLiteral("mkpath"));
  const QStringList lines{entryGroup, QStringLiteral("Type=Application"), QStringLiteral("Name=") + programName_,
                          execKey + execValueOf(command)};
  // QSaveFile writes to a temporary file and replaces the entry only in commit(), so a failed
  // write leaves the earlier entry in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write((lines.join(u'\n') + u'\n').toUtf8()) < 0 ||
      !file.commit()) {
    throw autostartError(QStringLiteral("cannot write"), path, file.errorString());
  }
}

void XdgAutostart::deleteRunValue(const QString& name) {
  const QString path = entryPath(name);
  QFile file(path);
  if (!file.exists()) return;
  if (!file.remove()) throw autostartError(QStringLiteral("cannot delete"), path, file.errorString());
}

}  // namespace corvel::platform
