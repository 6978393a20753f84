#pragma once
// The settings the program reads at start: the service's base URLs and an extra CA for TLS. Each comes
// from the build unless the environment sets it (the stand-in service of the demo and the tests does):
//   CORVEL_API_BASE_URL   the REST API, for example "https://api.example.vn"
//   CORVEL_WS_BASE_URL    the websockets, "wss://" and the same host
//   CORVEL_CA_FILE        a PEM file of certificate authorities trusted beside the system's own
//   CORVEL_SITE_URL       the maker's web site, which the links of system notices must lead to
// An empty variable counts as unset. The schemes are checked by configureBaseUrls either way.

#include <QString>
#include <functional>

namespace corvel {

inline constexpr char apiBaseUrlVariable[] = "CORVEL_API_BASE_URL";
inline constexpr char wsBaseUrlVariable[] = "CORVEL_WS_BASE_URL";
inline constexpr char caFileVariable[] = "CORVEL_CA_FILE";
inline constexpr char siteUrlVariable[] = "CORVEL_SITE_URL";

struct AppSettings {
  QString apiBaseUrl;  // no trailing slash
  QString wsBaseUrl;   // no trailing slash
  QString caFile;      // empty: the system's CAs only
  QString siteUrl;     // the maker's web site, as the build or the environment gives it
  // Google's OAuth 2.0 authorization endpoint (its host; the page's path is added to it).
  QString googleAuthEndpoint;
  QString termsUrl;    // the terms of service on the maker's web site (a build setting)
  QString privacyUrl;  // the privacy policy on the maker's web site (a build setting)
  // The guide to deleting an account and its data, on the maker's web site (a build setting).
  QString deletionGuideUrl;
  QString supportEmail;  // the maker's support e-mail address (a build setting)
  QString ownerAppName;  // the name of the store owners' app, as the texts name it (a build setting)
  // The outside map service whose search page shows a point (its scheme and host; a build setting).
  QString mapSearchHost;
};

// The value of an environment variable; empty when unset.
using EnvironmentLookup = std::function<QString(const char* name)>;

// The build's own settings.
AppSettings builtInSettings();
// The build's settings with what the environment overrides (the process environment by default).
AppSettings readAppSettings(const EnvironmentLookup& environment = {});

// Adds the CA file of settings, if any, to what the process trusts for TLS. Throws
// platform::net::TlsTrustError when the file cannot be used.
void trustConfiguredCa(const AppSettings& settings);

}  // namespace corvel
