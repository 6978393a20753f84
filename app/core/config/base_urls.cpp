/*
 * Holds the two base URLs in one process-wide value that configureBaseUrls fills and the getters
 * copy from.
 */
#include "app/core/config/base_urls.h"

#include "app/core/config/state_error.h"

namespace corvel {
namespace {

struct BaseUrls {
  QString api;
  QString ws;
};

// The function-local static is built on first use, so a getter called early reads empty strings.
BaseUrls& baseUrls() {
  static BaseUrls urls;
  return urls;
}

}  // namespace

void requireScheme(const QString& url, const QString& prefix) {
  if (url.startsWith(prefix, Qt::CaseSensitive)) return;
  throw StateError(QStringLiteral("Bản phát hành phải dùng ") + prefix + QStringLiteral(" — đang là ") + url);
}

void configureBaseUrls() { configureBaseUrls(readAppSettings()); }

void configureBaseUrls(const AppSettings& settings) {
  baseUrls() = BaseUrls{settings.apiBaseUrl, settings.wsBaseUrl};
  requireScheme(settings.apiBaseUrl, QStringLiteral("https://"));
  requireScheme(settings.wsBaseUrl, QStringLiteral("wss://"));
}

QString apiBaseUrl() { return baseUrls().api; }
QString wsBaseUrl() { return baseUrls().ws; }

}  // namespace corvel
