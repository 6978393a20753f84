#pragma once
// One request as the stand-in received it: plain HTTP or a websocket handshake.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel::devservice {

struct Request {
  QByteArray method;                             // "GET", "POST", ...
  QString path;                                  // as sent, still percent-encoded, without the query
  QUrlQuery query;                               // the query as sent
  QList<QPair<QByteArray, QByteArray>> headers;  // as sent, in order
  QByteArray body;
  QHash<QString, QString> params;  // path parameters of the matched route, decoded
  bool webSocket = false;          // a websocket handshake

  // First value of the header (names compare without letter case); empty when absent.
  QByteArray header(QByteArrayView name) const;
  bool hasHeader(QByteArrayView name) const;
  // The token of an "Authorization: Bearer <token>" header; empty when there is none.
  QString bearerToken() const;
  // A path parameter ("/orders/:id" -> param("id")); empty when absent.
  QString param(const QString& name) const { return params.value(name); }
  // The body parsed as JSON; throws nlohmann::json::parse_error on a body that is not JSON.
  nlohmann::json json() const;
  // The text under `key` of a JSON object body; none when the body is not a JSON object or the
  // value is not a text.
  std::optional<QString> jsonText(const char* key) const;
};

}  // namespace corvel::devservice

Q_DECLARE_METATYPE(corvel::devservice::Request)
