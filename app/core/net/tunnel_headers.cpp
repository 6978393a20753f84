/*
 * Decides from the host of a base URL alone whether requests need the header that skips the
 * tunnel's warning page.
 */
#include "app/core/net/tunnel_headers.h"

#include <QUrl>

namespace corvel {

QStringList defaultTunnelHostSuffixes() {
  return {QStringLiteral(".ngrok.io"),      QStringLiteral(".ngrok.app"),      QStringLiteral(".ngrok.dev"),
          QStringLiteral(".ngrok-free.io"), QStringLiteral(".ngrok-free.app"), QStringLiteral(".ngrok-free.dev")};
}

platform::http::HttpHeaders tunnelHeadersFor(const QString& baseUrl, const QStringList& hostSuffixes) {
  const QUrl url(baseUrl, QUrl::StrictMode);
  if (!url.isValid()) return {};
  const QString host = url.host().toLower();
  // "demo.ngrok.io" without a scheme parses as a path, so its host is empty.
  if (host.isEmpty()) return {};
  for (const QString& suffix : hostSuffixes) {
    // Every string ends with an empty suffix, so one in the setting is skipped.
    if (!suffix.isEmpty() && host.endsWith(suffix.toLower())) return {{"ngrok-skip-browser-warning", "true"}};
  }
  return {};
}

}  // namespace corvel
