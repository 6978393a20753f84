/*
 * Reads what handlers need out of a received request: headers by name, the bearer token and the
 * JSON body. Broken JSON makes json() throw, while jsonText() gives no value.
 */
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
  // The value is trimmed first, so "Bearer " alone shrinks to 6 characters and fails this test
  // against 7, which also keeps first() within the value.
  if (value.size() <= scheme.size() ||
      QByteArrayView(value).first(scheme.size()).compare(scheme, Qt::CaseInsensitive) != 0) {
    return {};
  }
  return QString::fromLatin1(value.mid(scheme.size()).trimmed());
}

nlohmann::json Request::json() const { return nlohmann::json::parse(body.constBegin(), body.constEnd()); }

std::optional<QString> Request::jsonText(const char* key) const {
  // With exceptions off, a broken body parses to a discarded value, which is not an object.
  const nlohmann::json parsed = nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto it = parsed.find(key);
  if (it == parsed.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

}  // namespace corvel::devservice
