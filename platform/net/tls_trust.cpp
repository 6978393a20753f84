/*
 * Merges the certificates of a PEM file into the process-wide default TLS configuration; each
 * failure throws before that configuration is touched.
 */
#include "platform/net/tls_trust.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace corvel::platform::net {

void trustCaFile(const QString& pemPath) {
  QFile file(pemPath);
  if (!file.exists()) {
    throw TlsTrustError(QString("CA file not found: " + pemPath).toStdString());
  }
  if (!file.open(QIODevice::ReadOnly)) {
    throw TlsTrustError(QString("CA file cannot be read: " + pemPath + " (" + file.errorString() + ")").toStdString());
  }
  QList<QSslCertificate> found = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
  found.removeIf([](const QSslCertificate& certificate) { return certificate.isNull(); });
  if (found.isEmpty()) {
    throw TlsTrustError(QString("CA file holds no PEM certificate: " + pemPath).toStdString());
  }

  // This is a copy of the current default, so its other settings are kept, and nothing takes
  // effect until it is set back below.
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  const QList<QSslCertificate> trusted = configuration.caCertificates();
  QList<QSslCertificate> added;
  for (const QSslCertificate& certificate : found) {
    // Looking in added too drops repeats within the file: A, A, B with B already trusted adds A
    // once.
    if (!trusted.contains(certificate) && !added.contains(certificate)) added.append(certificate);
  }
  if (added.isEmpty()) return;
  configuration.addCaCertificates(added);
  QSslConfiguration::setDefaultConfiguration(configuration);
}

}  // namespace corvel::platform::net
