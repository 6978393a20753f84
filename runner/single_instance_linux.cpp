#include "runner/single_instance_linux.h"

#include "runner/arguments.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace corvel::runner {
namespace {

const QByteArray activateRequest = QByteArrayLiteral("activate\n");
const QByteArray activateReply = QByteArrayLiteral("ok\n");
constexpr qint64 maxRequestBytes = 64;
// How long a later start waits for the running instance before it gives up (and exits all the same).
constexpr int connectTimeoutMs = 2000;
constexpr int replyTimeoutMs = 5000;

// The key as one file name: letters, digits, '.', '-' and '_' only.
QString fileNameOf(const QString& key) {
  QString name;
  for (const QChar c : key) {
    const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                       (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                       c == QLatin1Char('-') || c == QLatin1Char('_');
    name.append(plain ? c : QLatin1Char('_'));
  }
  if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QLatin1Char('_'));
  return name;
}

}  // namespace

std::unique_ptr<SingleInstance> createSingleInstance(const QString& key) {
  return std::make_unique<LinuxSingleInstance>(key, LinuxSingleInstance::defaultDirectory());
}

LinuxSingleInstance::LinuxSingleInstance(const QString& key, const QString& directory)
    : directory_(directory), key_(key) {}

LinuxSingleInstance::~LinuxSingleInstance() {
  server_.reset();  // closes and removes the socket before the lock goes
  lock_.reset();
}

QString LinuxSingleInstance::defaultDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString LinuxSingleInstance::lockFilePath(const QString& directory, const QString& key) {
  return QDir(directory).filePath(fileNameOf(key) + QStringLiteral(".lock"));
}

QString LinuxSingleInstance::serverName(const QString& directory, const QString& key) {
  return QDir(directory).filePath(fileNameOf(key) + QStringLiteral(".socket"));
}

SingleInstance::Outcome LinuxSingleInstance::claim(const QStringList& arguments) {
  if (directory_.isEmpty() || !QDir().mkpath(directory_)) return Outcome::firstInstance;

  auto lock = std::make_unique<QLockFile>(lockFilePath(directory_, key_));
  // Only a lock whose process is gone is stale, however old it is.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    lock_ = std::move(lock);
    listen();
    return Outcome::firstInstance;
  }
  // A lock that cannot be taken for any other reason than a running instance protects nothing: start
  // without it.
  if (lock->error() != QLockFile::LockFailedError) return Outcome::firstInstance;

  if (!mentionsHidden(arguments.join(QLatin1Char(' ')))) askToActivate(serverName(directory_, key_));
  return Outcome::handedOff;
}

void LinuxSingleInstance::listen() {
  const QString name = serverName(directory_, key_);
  // A socket file without a lock is what a crashed instance left behind.
  QLocalServer::removeServer(name);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(name)) return;  // the window then cannot be called forward; the program still runs
  QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { readRequest(socket); });
      readRequest(socket);
    }
  });
  server_ = std::move(server);
}

void LinuxSingleInstance::readRequest(QLocalSocket* socket) {
  if (!socket->canReadLine()) {
    if (socket->bytesAvailable() > maxRequestBytes) socket->abort();
    return;
  }
  if (socket->readLine(maxRequestBytes + 1) != activateRequest) {
    socket->abort();
    return;
  }
  // Until the runner sets the handler (the app is still starting) a request is answered and dropped.
  if (onActivateRequested) onActivateRequested();
  socket->write(activateReply);
  socket->disconnectFromServer();
}

void LinuxSingleInstance::askToActivate(const QString& serverName) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(connectTimeoutMs)) return;  // still starting, or gone
  socket.write(activateRequest);
  if (!socket.waitForBytesWritten(connectTimeoutMs)) return;
  // The reply says the request was handled, so this process does not end before it is.
  while (!socket.canReadLine() && socket.waitForReadyRead(replyTimeoutMs)) {
  }
  socket.disconnectFromServer();
}

}  // namespace corvel::runner
