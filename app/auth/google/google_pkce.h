#pragma once
// The values of one desktop Google sign-in (PKCE, RFC 7636, and the OAuth state) and the address
// of Google's authorization page that carries them.

#include <QRandomGenerator>
#include <QString>
#include <QUrl>

namespace corvel {

// The characters a PKCE verifier is made of.
inline constexpr char pkceVerifierAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
inline constexpr int pkceVerifierLength = 64;
inline constexpr int oauthStateBytes = 24;
inline constexpr char googleAuthPath[] = "/o/oauth2/v2/auth";

// 64 characters, each drawn uniformly from pkceVerifierAlphabet.
QString randomPkceVerifier(QRandomGenerator& random = *QRandomGenerator::system());
// 24 random bytes, base64url without "=" (32 characters).
QString randomOAuthState(QRandomGenerator& random = *QRandomGenerator::system());
// SHA-256 of the verifier's ASCII bytes, base64url without "=" (43 characters).
QString pkceChallenge(const QString& verifier);

// Google's authorization page under `endpoint` (AppSettings::googleAuthEndpoint) with the
// query, form-encoded and in this order: client_id, redirect_uri, response_type, scope,
// code_challenge, code_challenge_method, state, prompt.
QUrl buildGoogleAuthUrl(const QString& challenge, const QString& clientId, const QString& redirectUri,
                        const QString& state, const QString& endpoint);

}  // namespace corvel
