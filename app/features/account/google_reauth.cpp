/*
 * Compares the e-mail in a Google ID token with the sign-in e-mail and words the failures of that
 * step. Both sides go through the same normalising, so case and outer spaces cannot cause a
 * mismatch.
 */
#include "app/features/account/google_reauth.h"

#include "app/auth/jwt_claims.h"
#include "app/core/config/state_error.h"
#include "app/core/json/lenient_json_reader.h"
#include "app/features/account/deletion_texts.h"

namespace corvel {

QString normalizeEmail(const QString& email) { return email.trimmed().toLower(); }

QString emailFromIdToken(const QString& token) {
  const std::optional<nlohmann::json> payload = decodeJwtPayload(token);
  if (!payload) return {};
  return LenientJsonReader(*payload).text("email").value_or(QString());
}

std::optional<GoogleAccountMismatch> checkGoogleAccount(const QString& idToken, const QString& signInEmail) {
  const QString expected = normalizeEmail(signInEmail);
  const QString picked = normalizeEmail(emailFromIdToken(idToken));
  if (expected.isEmpty() || picked.isEmpty() || expected == picked) return std::nullopt;
  return GoogleAccountMismatch(picked, expected);
}

QString googleReauthErrorText(const std::exception_ptr& error, const AppLocalizations& l10n) {
  try {
    // Rethrowing a null exception_ptr is undefined, so a null error skips to the general text.
    if (error) std::rethrow_exception(error);
  } catch (const GoogleAccountMismatch& mismatch) {
    return l10n.text(deletion_texts::googlePicked) + mismatch.picked() + l10n.text(deletion_texts::googleNotSignIn) +
           mismatch.expected() + l10n.text(deletion_texts::googlePickAgain) + mismatch.expected() +
           QStringLiteral(".");
  } catch (const StateError& state) {
    // A StateError about anything else leaves the handler and gets the general text below.
    if (state.text().contains(QLatin1String("id_token"))) return l10n.text(deletion_texts::googleNoToken);
  } catch (...) {
  }
  return l10n.text(deletion_texts::googleIncomplete);
}

}  // namespace corvel
