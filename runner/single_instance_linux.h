#pragma once
// The single instance on Linux: a lock file and a local socket, both in the user's runtime folder.
// The lock tells whether an instance runs (a lock left by a crashed instance is taken over); the socket
// carries a later start's request to bring the window forward, which the running instance confirms.

#include "runner/single_instance.h"

#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace corvel::runner {

class LinuxSingleInstance final : public SingleInstance {
 public:
  // directory: where the lock file and the socket live (the user's runtime folder by default).
  LinuxSingleInstance(const QString& key, const QString& directory);
  ~LinuxSingleInstance() override;

  Outcome claim(const QStringList& arguments) override;

  static QString defaultDirectory();
  static QString lockFilePath(const QString& directory, const QString& key);
  static QString serverName(const QString& directory, const QString& key);

 private:
  void listen();
  void readRequest(QLocalSocket* socket);
  static void askToActivate(const QString& serverName);

  QString directory_;
  QString key_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace corvel::runner
