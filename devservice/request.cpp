#include "devservice/request.h"

namespace corvel::devservice {

QByteArray Request::header(QByteArrayView name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

bool Request::hasHeader(QByteArrayView name) const {
  for (const auto& entry : headers) {
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString Request::bearerToken() const {
  const QByteArray value = header("Authorization").trimmed();
  constexpr QByteArrayView scheme = "Bearer ";
  if (value.size() <= scheme.size() ||
      QByteArrayView(value).first(scheme.size()).compare(scheme, Qt::CaseInsensitive) != 0) {
    return {};
  }
  return QString::fromLatin1(value.mid(scheme.size()).trimmed());
}

nlohmann::json Request::json() const {
  return nlohmann::json::parse(body.constBegin(), body.constEnd());
}

}  // namespace corvel::devservice
