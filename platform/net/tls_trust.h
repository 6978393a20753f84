#pragma once
// The client's CA setting: extra certificate authorities that the process trusts for TLS,
// beside the system's own. Verification itself always stays on.

#include <QString>
#include <stdexcept>

namespace corvel::platform::net {

// Thrown when a CA file cannot be used; the message names the file and the reason.
class TlsTrustError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Adds every CA certificate of the PEM file at pemPath to the process's default
// QSslConfiguration, which QNetworkAccessManager and QWebSocket start from. Call it before
// the first request or socket is made. Throws TlsTrustError when the file is missing or
// unreadable, or holds no valid certificate. Certificates already trusted are not added twice.
void trustCaFile(const QString& pemPath);

}  // namespace corvel::platform::net
