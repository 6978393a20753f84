#pragma once
// Headers that a tunnelling service in front of a development server needs.

#include "platform/http/http_headers.h"

#include <QString>
#include <QStringList>

namespace corvel {

// The host suffixes of the tunnelling service (a setting): ".ngrok" or ".ngrok-free", then ".io",
// ".app" or ".dev".
QStringList defaultTunnelHostSuffixes();

// "ngrok-skip-browser-warning": "true" when the lower-cased host of baseUrl ends with one of the
// suffixes; no headers otherwise, and none when baseUrl is not a URL.
platform::http::HttpHeaders tunnelHeadersFor(const QString& baseUrl,
                                             const QStringList& hostSuffixes = defaultTunnelHostSuffixes());

}  // namespace corvel
