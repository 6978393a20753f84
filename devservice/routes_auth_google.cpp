#include "devservice/routes_auth_google.h"
#include "devservice/routes.h"

namespace corvel::devservice {

void addGoogleAuthRoutes(DevService& service) {
  // The desktop client id of Google sign-in; a queued 503 turns the desktop sign-in off.
  service.route("GET", QStringLiteral("/auth/google/desktop"), [](const Request&) {
    return Reply::json({{"client_id", googleDesktopClientId}});
  });

  // Exchanges an authorization code for Google's id token; only the seed's code is known.
  service.route("POST", QStringLiteral("/auth/google/desktop/token"), [](const Request& request) {
    const std::optional<QString> code = request.jsonText("code");
    const std::optional<QString> verifier = request.jsonText("code_verifier");
    const std::optional<QString> redirectUri = request.jsonText("redirect_uri");
    if (!code || code->isEmpty() || !verifier || verifier->isEmpty() || !redirectUri || redirectUri->isEmpty()) {
      return Reply::error(400, QStringLiteral("INVALID_BODY"),
                          QStringLiteral("code, code_verifier and redirect_uri are required"));
    }
    if (*code != QLatin1String(googleSeedCode)) {
      return Reply::error(400, QStringLiteral("INVALID_GOOGLE_CODE"), QStringLiteral("Google refused the code"));
    }
    return Reply::json({{"id_token", googleSeedIdToken}});
  });

  // Signs in with a Google id token: the seed's token is the demo staff member's Google account.
  service.route("POST", QStringLiteral("/auth/google"), [&service](const Request& request) {
    const std::optional<QString> idToken = request.jsonText("id_token");
    if (!idToken || idToken->isEmpty()) {
      return Reply::error(400, QStringLiteral("INVALID_BODY"), QStringLiteral("id_token is required"));
    }
    const nlohmann::json* staff = *idToken == QLatin1String(googleSeedIdToken)
                                      ? service.state().staffByEmail(QStringLiteral("demo@corvel.vn"))
                                      : nullptr;
    if (!staff) {
      return Reply::error(404, QStringLiteral("GOOGLE_NOT_LINKED"),
                          QStringLiteral("This Google account has no Corvel account"));
    }
    return signInReply(service.state(), *staff);
  });
}

}  // namespace corvel::devservice
