#pragma once
// The service's two base URLs, set once at start and read by the HTTP client and the socket opener.

#include "app/core/config/app_settings.h"

#include <QString>

namespace corvel {

// Returns when url starts with prefix (case-sensitive); otherwise throws StateError with the text
// "Bản phát hành phải dùng " + prefix + " — đang là " + url.
void requireScheme(const QString& url, const QString& prefix = QStringLiteral("https://"));

// Sets apiBaseUrl and wsBaseUrl from the settings (readAppSettings() when none are given), then
// checks them: "https://" for the API, "wss://" for the websockets. Throws StateError otherwise.
void configureBaseUrls();
void configureBaseUrls(const AppSettings& settings);

// The REST API's base URL, without a trailing slash; empty before configureBaseUrls.
QString apiBaseUrl();
// The websockets' base URL, without a trailing slash; empty before configureBaseUrls.
QString wsBaseUrl();

}  // namespace corvel
