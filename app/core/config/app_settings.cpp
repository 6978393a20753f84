/*
 * Builds the settings in two layers: string macros fixed at compile time, then values from the
 * environment on top. builtInSettings turns the macros into an AppSettings; readAppSettings starts
 * from that and replaces only the base URLs, the site and the CA file. Handing the CA file to the
 * TLS layer is a separate step, so reading settings alone changes no trust.
 */
#include "app/core/config/app_settings.h"

#include "platform/net/tls_trust.h"

#include <QtGlobal>

// The service's host is a build setting (app/CMakeLists.txt); these are the fall-backs of a build
// that does not set it.
#ifndef CORVEL_DEFAULT_API_BASE_URL
#define CORVEL_DEFAULT_API_BASE_URL "https://api.corvel.vn"
#endif
#ifndef CORVEL_DEFAULT_SITE_URL
#define CORVEL_DEFAULT_SITE_URL "https://corvel.vn"
#endif
#ifndef CORVEL_DEFAULT_TERMS_URL
// Adjacent string literals join at compile time, so a build that redefines the site macro, which
// must be a literal, also moves this page and the two below. The environment's site variable
// leaves all three as built.
#define CORVEL_DEFAULT_TERMS_URL CORVEL_DEFAULT_SITE_URL "/dieu-khoan"
#endif
#ifndef CORVEL_DEFAULT_PRIVACY_URL
#define CORVEL_DEFAULT_PRIVACY_URL CORVEL_DEFAULT_SITE_URL "/bao-mat"
#endif
#ifndef CORVEL_DEFAULT_DELETION_GUIDE_URL
#define CORVEL_DEFAULT_DELETION_GUIDE_URL CORVEL_DEFAULT_SITE_URL "/xoa-tai-khoan"
#endif
#ifndef CORVEL_DEFAULT_SUPPORT_EMAIL
#define CORVEL_DEFAULT_SUPPORT_EMAIL "hotro@corvel.vn"
#endif
#ifndef CORVEL_DEFAULT_OWNER_APP_NAME
#define CORVEL_DEFAULT_OWNER_APP_NAME "Corvel Chủ quán"
#endif
#ifndef CORVEL_DEFAULT_GOOGLE_AUTH_ENDPOINT
#define CORVEL_DEFAULT_GOOGLE_AUTH_ENDPOINT "https://accounts.google.com"
#endif
#ifndef CORVEL_DEFAULT_MAP_SEARCH_HOST
#define CORVEL_DEFAULT_MAP_SEARCH_HOST "https://www.google.com"
#endif
#ifndef CORVEL_DEFAULT_WS_BASE_URL
#define CORVEL_DEFAULT_WS_BASE_URL "wss://api.corvel.vn"
#endif

namespace corvel {
namespace {

// Strips each slash at the end: "host//" becomes "host", and a text of slashes alone becomes
// empty.
QString withoutTrailingSlashes(QString url) {
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

}  // namespace

AppSettings builtInSettings() {
  return AppSettings{.apiBaseUrl = withoutTrailingSlashes(QStringLiteral(CORVEL_DEFAULT_API_BASE_URL)),
                     .wsBaseUrl = withoutTrailingSlashes(QStringLiteral(CORVEL_DEFAULT_WS_BASE_URL)),
                     .caFile = QString(),
                     .siteUrl = QStringLiteral(CORVEL_DEFAULT_SITE_URL),
                     .googleAuthEndpoint = QStringLiteral(CORVEL_DEFAULT_GOOGLE_AUTH_ENDPOINT),
                     .termsUrl = QStringLiteral(CORVEL_DEFAULT_TERMS_URL),
                     .privacyUrl = QStringLiteral(CORVEL_DEFAULT_PRIVACY_URL),
                     .deletionGuideUrl = QStringLiteral(CORVEL_DEFAULT_DELETION_GUIDE_URL),
                     .supportEmail = QStringLiteral(CORVEL_DEFAULT_SUPPORT_EMAIL),
                     .ownerAppName = QStringLiteral(CORVEL_DEFAULT_OWNER_APP_NAME),
                     .mapSearchHost = QStringLiteral(CORVEL_DEFAULT_MAP_SEARCH_HOST)};
}

AppSettings readAppSettings(const EnvironmentLookup& environment) {
  // Calling an empty std::function throws, so the default argument is replaced by a reader of the
  // process environment.
  const EnvironmentLookup lookup =
      environment ? environment : EnvironmentLookup([](const char* name) { return qEnvironmentVariable(name); });
  AppSettings settings = builtInSettings();
  // Trimming comes before the test, so a variable holding only blanks keeps the build's URL, while
  // " host/ " gives "host".
  if (const QString api = lookup(apiBaseUrlVariable).trimmed(); !api.isEmpty()) {
    settings.apiBaseUrl = withoutTrailingSlashes(api);
  }
  if (const QString ws = lookup(wsBaseUrlVariable).trimmed(); !ws.isEmpty()) {
    settings.wsBaseUrl = withoutTrailingSlashes(ws);
  }
  // The CA file has no build default to preserve, so an unset variable may simply leave it empty.
  settings.caFile = lookup(caFileVariable);
  if (const QString site = lookup(siteUrlVariable).trimmed(); !site.isEmpty()) settings.siteUrl = site;
  return settings;
}

void trustConfiguredCa(const AppSettings& settings) {
  if (!settings.caFile.isEmpty()) platform::net::trustCaFile(settings.caFile);
}

}  // namespace corvel
