/*
 * Writes requests, replies and errors as log lines with their secrets replaced. Each hook first
 * asks prints, so no text is built when nobody reads it, and then passes its request, reply or
 * error on as it came. Header, query, form and JSON values are checked by name through
 * isSecretHeader and isSecretField. JSON has two paths that follow the same rules: redactSecrets
 * copies a whole value, while loggedJsonText writes text directly and stops at a byte limit. A
 * change to the redaction rules in one of them belongs in the other too.
 */
#include "app/core/net/request_logger.h"

#include "app/core/log/debug_log.h"
#include "platform/http/http_client.h"

#include <QLoggingCategory>
#include <algorithm>
#include <QSet>
#include <string>

namespace corvel {

using platform::http::ErrorStep;
using platform::http::HttpClient;
using platform::http::HttpError;
using platform::http::HttpHeaders;
using platform::http::HttpRequest;
using platform::http::HttpResponse;
using platform::http::ReplyStep;
using platform::http::RequestStep;

namespace {

constexpr char redacted[] = "<redacted>";

QString headerLines(const HttpHeaders& headers) {
  QStringList lines;
  for (const auto& [name, value] : headers.entries()) {
    lines.append(QString::fromLatin1(name) + QStringLiteral(": ") +
                 (isSecretHeader(name) ? QString::fromLatin1(redacted) : QString::fromUtf8(value)));
  }
  return lines.join(QStringLiteral("; "));
}

QString jsonText(const nlohmann::json& value) { return loggedJsonText(value); }

// Gives an empty text for a request with neither a JSON nor a multipart body, and onRequest then
// leaves out the body line.
QString bodyText(const HttpRequest& request) {
  if (const nlohmann::json* json = request.jsonBody()) return jsonText(*json);
  if (const platform::http::MultipartForm* form = request.multipartBody()) {
    QStringList parts;
    for (const auto& field : form->fields()) {
      parts.append(field.name + QLatin1Char('=') +
                   (isSecretField(field.name) ? QString::fromLatin1(redacted) : field.value));
    }
    // Files appear by name, size and type only; their contents are not printed.
    for (const auto& file : form->files()) {
      parts.append(QStringLiteral("%1=<%2, %3 bytes, %4>")
                       .arg(file.name, file.fileName)
                       .arg(file.data.size())
                       .arg(QString::fromLatin1(file.contentType)));
    }
    return QStringLiteral("multipart {") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
  }
  return {};
}

QString target(const HttpRequest& request) {
  QString out = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
  if (!request.query.isEmpty()) {
    QStringList items;
    for (const auto& [name, value] : request.query) {
      items.append(name + QLatin1Char('=') + (isSecretField(name) ? QString::fromLatin1(redacted) : value));
    }
    out += QLatin1Char('?') + items.join(QLatin1Char('&'));
  }
  return out;
}

}  // namespace

bool isSecretHeader(QByteArrayView name) {
  // Header names are compared without regard to case, so "authorization" matches as well.
  for (const char* secret : {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie"}) {
    if (name.compare(QByteArrayView(secret), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool isSecretField(const QString& name) {
  static const QSet<QString> exact{
      QStringLiteral("password"),
      QStringLiteral("old_password"),
      QStringLiteral("new_password"),
      QStringLiteral("access_token"),
      QStringLiteral("refresh_token"),
      QStringLiteral("id_token"),
      QStringLiteral("identity_token"),
      QStringLiteral("token"),
      QStringLiteral("code"),
      QStringLiteral("code_verifier"),
      QStringLiteral("authorization_code"),
      QStringLiteral("reauth_secret"),
      QStringLiteral("khoa_sinh_trac"),
      QStringLiteral("khoa_sinh_trac_rieng"),
      QStringLiteral("secret"),
      QStringLiteral("client_secret"),
      QStringLiteral("otp"),
      QStringLiteral("ticket"),
  };
  const QString key = name.toLower();
  // The patterns catch names outside the list: "user_password2" contains "password" and
  // "device_token" ends in "_token", while "token_type" matches nothing. Short names such as
  // "code" or "otp" fit no pattern and need their place in the list.
  return exact.contains(key) || key.contains(QLatin1String("password")) || key.endsWith(QLatin1String("_token")) ||
         key.endsWith(QLatin1String("_secret"));
}

namespace {

// Below maxReplyJsonDepth levels the walk stops: the log line shows a mark in place of what is deeper.
nlohmann::json redactedCopy(const nlohmann::json& value, int depth) {
  // Plain values return before the depth check, so only an object or array is ever replaced by the
  // mark.
  if (!value.is_structured()) return value;
  // The outermost value has depth 0. The check also bounds the recursion, and with it the stack
  // used.
  if (depth >= platform::http::maxReplyJsonDepth) return nlohmann::json("<nested too deep>");
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      // A secret field is replaced whole, even when its value is an object or array.
      out[it.key()] = isSecretField(QString::fromStdString(it.key())) ? nlohmann::json(redacted)
                                                                      : redactedCopy(it.value(), depth + 1);
    }
    return out;
  }
  nlohmann::json out = nlohmann::json::array();
  for (const nlohmann::json& item : value) out.push_back(redactedCopy(item, depth + 1));
  return out;
}

}  // namespace

nlohmann::json redactSecrets(const nlohmann::json& value) { return redactedCopy(value, 0); }

namespace {

std::string dumped(const nlohmann::json& value) {
  // An indent of -1 keeps the text on one line. The replace handler matters because dump throws by
  // default on invalid UTF-8, which a string cut in the middle of a character would contain.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes the value, its secrets redacted, until `out` holds `limit` bytes; what is left is not
// visited, so a large body costs no more than the part that is printed.
void appendRedacted(std::string& out, const nlohmann::json& value, int depth, std::size_t limit) {
  if (out.size() >= limit) return;
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // Only the part that can still be shown is copied. With a limit of 10 and {"a":"xxxxxxxx"}, 5
    // bytes are written before the string, so room is 5; the quoted piece adds 7 and the brace 1,
    // which makes 13. A shortened string thus always passes the limit, and that tells
    // loggedJsonText to add its mark.
    const std::size_t room = limit - out.size();
    out += dumped(nlohmann::json(text.size() > room ? text.substr(0, room) : text));
    return;
  }
  if (!value.is_structured()) {
    out += dumped(value);
    return;
  }
  if (depth >= platform::http::maxReplyJsonDepth) {
    out += "\"<nested too deep>\"";
    return;
  }
  const bool object = value.is_object();
  out += object ? '{' : '[';
  bool first = true;
  for (auto it = value.begin(); it != value.end() && out.size() < limit; ++it) {
    if (!first) out += ',';
    first = false;
    if (object) {
      out += dumped(nlohmann::json(it.key()));
      out += ':';
      if (isSecretField(QString::fromStdString(it.key()))) {
        out += dumped(nlohmann::json(redacted));
        // Skips the recursion, so the secret value is never visited.
        continue;
      }
    }
    appendRedacted(out, it.value(), depth + 1, limit);
  }
  // Written even when the loop stopped early: the extra byte takes the text past the limit, so a
  // body with entries left out is always recognised as cut.
  out += object ? '}' : ']';
}

}  // namespace

QString loggedJsonText(const nlohmann::json& value, qsizetype limit) {
  // A limit of 0 or less gives an empty text without the mark, since nothing is written.
  const auto bound = static_cast<std::size_t>(std::max<qsizetype>(limit, 0));
  std::string out;
  appendRedacted(out, value, 0, bound);
  if (out.size() <= bound) return QString::fromUtf8(out);
  out.resize(bound);
  // A cut may fall inside a character: the decoder replaces what is left of it.
  return QString::fromUtf8(out) + QStringLiteral("… (cut)");
}

RequestLogger::RequestLogger(Sink sink) : sink_(std::move(sink)) {}

// A sink gets its lines even when debug output is off.
bool RequestLogger::prints() const { return sink_ || QLoggingCategory::defaultCategory()->isDebugEnabled(); }

void RequestLogger::write(const QString& line) const {
  if (sink_) {
    sink_(line);
  } else {
    debugLog("[net] ", line);
  }
}

QCoro::Task<RequestStep> RequestLogger::onRequest(HttpRequest request, HttpClient client) {
  if (!prints()) co_return platform::http::passOn(std::move(request));
  // Starts from the client's default headers and then applies the request's own, so the line
  // covers both sources.
  HttpHeaders headers = client.options().headers;
  headers.setAll(request.headers);
  write(QStringLiteral("→ ") + target(request));
  write(QStringLiteral("  headers: ") + headerLines(headers));
  const QString body = bodyText(request);
  if (!body.isEmpty()) write(QStringLiteral("  body: ") + body);
  co_return platform::http::passOn(std::move(request));
}

QCoro::Task<ReplyStep> RequestLogger::onReply(HttpResponse response, HttpClient client) {
  if (!prints()) co_return platform::http::passOn(std::move(response));
  write(QStringLiteral("← %1 ").arg(response.status) + target(response.request));
  write(QStringLiteral("  headers: ") + headerLines(response.headers));
  // A null body gets no line of its own.
  if (!response.body.is_null()) write(QStringLiteral("  body: ") + jsonText(response.body));
  co_return platform::http::passOn(std::move(response));
}

QCoro::Task<ErrorStep> RequestLogger::onError(HttpError error, HttpClient client) {
  if (!prints()) co_return platform::http::passOn(std::move(error));
  write(QStringLiteral("✗ ") + target(error.request()) + QStringLiteral(" [") +
        platform::http::httpErrorTypeName(error.type()) + QStringLiteral("] ") + error.message());
  // An error without a reply, such as a lost connection, has only the line above.
  if (const std::optional<HttpResponse>& response = error.response()) {
    write(QStringLiteral("  %1, headers: ").arg(response->status) + headerLines(response->headers));
    if (!response->body.is_null()) write(QStringLiteral("  body: ") + jsonText(response->body));
  }
  co_return platform::http::passOn(std::move(error));
}

}  // namespace corvel
