#include "platform/http/http_response.h"

#include <QString>

namespace corvel::platform::http {

nlohmann::json decodeBody(const QByteArray& bytes) {
  if (bytes.trimmed().isEmpty()) return nullptr;
  nlohmann::json parsed = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  if (!parsed.is_discarded()) return parsed;
  return QString::fromUtf8(bytes).toStdString();
}

}  // namespace corvel::platform::http
