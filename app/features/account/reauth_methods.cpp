/*
 * Narrows an account's confirmation methods to the ones the code handles, and turns a refusal code
 * into its message. offeredReauthMethods starts from availableReauthMethods, so both keep the
 * account's order.
 */
#include "app/features/account/reauth_methods.h"

#include "app/features/account/deletion_texts.h"

namespace corvel {

QStringList availableReauthMethods(const PlatformAccount& account) {
  QStringList methods;
  for (const QString& method : account.reauthMethods) {
    if (method == QLatin1String("password") || method == QLatin1String("google") || method == QLatin1String("apple")) {
      methods.push_back(method);
    }
  }
  return methods;
}

QStringList offeredReauthMethods(const PlatformAccount& account) {
  QStringList methods = availableReauthMethods(account);
  // With password, apple and google this leaves password and google; an account with apple alone
  // gets an empty list.
  methods.removeAll(QStringLiteral("apple"));
  return methods;
}

// An absent code equals none of the strings, so it ends at the general text, as an unknown code
// does.
QString reauthRejectedText(const std::optional<QString>& code, const AppLocalizations& l10n) {
  if (code == QStringLiteral("UNAUTHORIZED")) return l10n.text(deletion_texts::sessionExpired);
  if (code == QStringLiteral("REAUTH_WRONG_PASSWORD")) return l10n.text(deletion_texts::wrongPassword);
  if (code == QStringLiteral("REAUTH_IDENTITY_MISMATCH")) return l10n.text(deletion_texts::identityMismatch);
  return l10n.text(deletion_texts::notConfirmed);
}

}  // namespace corvel
