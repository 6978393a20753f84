/*
 * Finds or makes the test certificates and has the client trust their CA. Function statics keep
 * the result for the rest of the process, and a lock file in the build folder orders the processes
 * that find the set incomplete.
 */
#include "tests/support/test_ca.h"

#include "platform/net/tls_trust.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <stdexcept>

namespace corvel::test {
namespace {

bool certsPresent(const QString& dir) {
  for (const char* name :
       {"ca.pem", "server.pem", "server.key", "other-ca.pem", "other-server.pem", "other-server.key"}) {
    // A missing file has size 0 too, so this rejects absent and empty files alike.
    if (QFileInfo(dir + QLatin1Char('/') + QLatin1String(name)).size() <= 0) return false;
  }
  return true;
}

QString makeCertDir() {
  const QString dir = QStringLiteral(CORVEL_BINARY_DIR "/certs");
  if (certsPresent(dir)) return dir;
  // Test programs may start side by side: one makes the certificates, the others wait.
  QDir().mkpath(QStringLiteral(CORVEL_BINARY_DIR));
  QLockFile lock(QStringLiteral(CORVEL_BINARY_DIR "/certs.lock"));
  if (!lock.lock()) throw std::runtime_error("cannot lock " CORVEL_BINARY_DIR "/certs.lock");
  // Another process may have completed the set while this one waited for the lock.
  if (certsPresent(dir)) return dir;
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QStringLiteral(CORVEL_SOURCE_DIR "/scripts/make-certs"), {dir});
  const bool finished = process.waitForFinished(120000);
  // An exit code of 0 is not enough: all six files must be there as well.
  if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !certsPresent(dir)) {
    throw std::runtime_error("scripts/make-certs failed: " + process.readAll().toStdString());
  }
  return dir;
}

}  // namespace

QString testCertDir() {
  static const QString dir = makeCertDir();
  return dir;
}

void trustTestCa() {
  static const bool trusted = [] {
    platform::net::trustCaFile(testCertDir() + QStringLiteral("/ca.pem"));
    return true;
  }();
  Q_UNUSED(trusted);
}

}  // namespace corvel::test
