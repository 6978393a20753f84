#pragma once
// Unsigned JWTs for tests: a fixed header, the given payload bytes, a dummy signature.

#include <QByteArray>
#include <QString>

namespace corvel::test {

inline QString base64Url(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

inline QString jwtWithPayload(const QByteArray& payload) {
  return base64Url(R"({"alg":"HS256","typ":"JWT"})") + QLatin1Char('.') + base64Url(payload) + QStringLiteral(".c2ln");
}

}  // namespace corvel::test
