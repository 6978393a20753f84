/*
 * Decides where a navigation may end: nullopt lets the location stand, a path sends the user there
 * instead. The checks run from auth status through sign-in and terms to store and permissions, and
 * the first that applies settles the answer.
 */
#include "app/router/redirect_for.h"

#include "app/auth/nav_entry.h"

#include <QUrl>
#include <initializer_list>

namespace corvel {
namespace {

bool oneOf(const QString& location, std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    if (location == QLatin1String(path)) return true;
  }
  return false;
}

}  // namespace

std::optional<QString> redirectFor(bool hasStore, bool signedIn, const QString& location,
                                   const PermissionSet& permissions, AuthStatus authStatus, bool termsRequired) {
  // The root shows the splash or the restore-failed screen over the router meanwhile.
  if (authStatus == AuthStatus::unknown || authStatus == AuthStatus::khongKhoiPhucDuoc) return std::nullopt;

  if (!signedIn) {
    if (oneOf(location, {"/login", "/register"})) return std::nullopt;
    return QStringLiteral("/login");
  }

  if (termsRequired) {
    if (oneOf(location, {"/consent", "/me/account/identity-delete", "/me/support"})) return std::nullopt;
    return QStringLiteral("/consent");
  }

  // Terms are settled by this point, so the consent page has nothing left to ask.
  if (location == QLatin1String("/consent")) {
    return hasStore ? homePathFor(permissions) : QStringLiteral("/no-store");
  }

  if (hasStore) {
    // Tested before the empty-set check, so these pages are left even while the permissions are
    // unknown.
    if (oneOf(location, {"/no-store", "/splash", "/login", "/register"})) return homePathFor(permissions);
    // An empty set is not known yet: nothing is refused on it.
    if (permissions.isEmpty()) return std::nullopt;
    if (!canOpenLocation(location, permissions)) {
      // The refused location travels as one query value: /orders/7 becomes %2Forders%2F7, and a ?
      // or & inside it cannot split the query.
      return homePathFor(permissions) + u'?' + QLatin1String(refusedLocationQuery) + u'=' +
             QString::fromLatin1(QUrl::toPercentEncoding(location));
    }
    return std::nullopt;
  }

  if (oneOf(location, {"/no-store", "/me/account/identity-delete", "/me/support"})) return std::nullopt;
  return QStringLiteral("/no-store");
}

}  // namespace corvel
