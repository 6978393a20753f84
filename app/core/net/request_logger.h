#pragma once
// The last interceptor of ApiClient (debug builds only): request lines, headers and bodies, reply
// headers and bodies, and errors, as "[net] " lines. Without a sink it does nothing at all while
// debug output is off, and a body shows only its first maxLoggedBodyBytes. It never prints a secret: the
// "Authorization" header (and the other credential headers) and every body or query field that
// carries a password, a token, a code or a proof are replaced by "<redacted>".

#include "platform/http/http_response.h"
#include "platform/http/interceptor.h"

#include <QString>
#include <functional>
#include <nlohmann/json.hpp>

namespace corvel {

// Header names whose values are credentials.
bool isSecretHeader(QByteArrayView name);
// Body and query field names whose values are secrets ("password", "refresh_token", "code", …).
bool isSecretField(const QString& name);
// The value with every secret field, at any depth, replaced by "<redacted>"; what lies deeper than
// platform::http::maxReplyJsonDepth levels is replaced by a mark.
nlohmann::json redactSecrets(const nlohmann::json& value);

// The most of a body a log line shows.
inline constexpr qsizetype maxLoggedBodyBytes = 4096;
// The value as one line of JSON, its secrets redacted as redactSecrets does, cut after `limit`
// bytes with a mark; only the part shown is visited.
QString loggedJsonText(const nlohmann::json& value, qsizetype limit = maxLoggedBodyBytes);

class RequestLogger final : public platform::http::Interceptor {
 public:
  using Sink = std::function<void(const QString& line)>;
  // Without a sink the lines go to debugLog with the tag "[net] ".
  explicit RequestLogger(Sink sink = {});

  [[nodiscard]] QCoro::Task<platform::http::RequestStep> onRequest(platform::http::HttpRequest request,
                                                                   platform::http::HttpClient client) override;
  [[nodiscard]] QCoro::Task<platform::http::ReplyStep> onReply(platform::http::HttpResponse response,
                                                               platform::http::HttpClient client) override;
  [[nodiscard]] QCoro::Task<platform::http::ErrorStep> onError(platform::http::HttpError error,
                                                               platform::http::HttpClient client) override;

 private:
  // Whether a line goes anywhere: a sink, or debug output that is on.
  bool prints() const;
  void write(const QString& line) const;
  Sink sink_;
};

}  // namespace corvel
