/*
 * Produces the one-time values of a sign-in and the authorization address that carries them. The
 * verifier stays with the caller for the later code exchange, and only its hash goes into the
 * address. The state goes out as it is, to be compared with the one in the browser's answer.
 */
#include "app/auth/google/google_pkce.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QUrlQuery>
#include <iterator>

namespace corvel {
namespace {

constexpr auto base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Form encoding of one query value: a space becomes "+", everything else but the unreserved
// characters is percent-encoded.
QString formEncoded(const QString& value) {
  // Spaces are left alone here so that the next line can turn them into "+". A real plus is
  // already "%2B" by then: "a+b c" becomes "a%2Bb+c".
  QByteArray encoded = QUrl::toPercentEncoding(value, QByteArrayLiteral(" "));
  encoded.replace(' ', '+');
  return QString::fromLatin1(encoded);
}

}  // namespace

QString randomPkceVerifier(QRandomGenerator& random) {
  // std::size counts the literal's closing NUL, hence the minus one: 67 array elements, 66
  // characters, indexes 0 to 65.
  constexpr int alphabetSize = static_cast<int>(std::size(pkceVerifierAlphabet)) - 1;
  QString verifier;
  verifier.reserve(pkceVerifierLength);
  for (int i = 0; i < pkceVerifierLength; ++i) {
    verifier.append(QLatin1Char(pkceVerifierAlphabet[random.bounded(alphabetSize)]));
  }
  return verifier;
}

QString randomOAuthState(QRandomGenerator& random) {
  QByteArray bytes(oauthStateBytes, Qt::Uninitialized);
  for (char& byte : bytes) byte = static_cast<char>(random.bounded(256));
  return QString::fromLatin1(bytes.toBase64(base64Url));
}

QString pkceChallenge(const QString& verifier) {
  const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toBase64(base64Url));
}

QUrl buildGoogleAuthUrl(const QString& challenge, const QString& clientId, const QString& redirectUri,
                        const QString& state, const QString& endpoint) {
  const std::pair<const char*, QString> fields[] = {
      {"client_id", clientId},
      {"redirect_uri", redirectUri},
      {"response_type", QStringLiteral("code")},
      {"scope", QStringLiteral("openid email profile")},
      {"code_challenge", challenge},
      {"code_challenge_method", QStringLiteral("S256")},
      {"state", state},
      {"prompt", QStringLiteral("select_account")},
  };
  QString query;
  for (const auto& [name, value] : fields) {
    if (!query.isEmpty()) query.append(QLatin1Char('&'));
    query.append(QLatin1String(name) + QLatin1Char('=') + formEncoded(value));
  }
  // An endpoint may end in slashes; googleAuthPath brings its own leading one.
  QString base = endpoint;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  QUrl url(base + QLatin1String(googleAuthPath));
  // The values are already encoded, and strict mode takes the query as it stands: the scope stays
  // "openid+email+profile".
  url.setQuery(query, QUrl::StrictMode);
  return url;
}

}  // namespace corvel
