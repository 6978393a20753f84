#pragma once
// What a page knows about the navigation that shows it: the location, what its route matched and the
// extra value that came with the navigation.

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace corvel::platform {

enum class RouteError {
  none,
  notFound,       // no route matches the location
  redirectLoop,   // the redirect came back to a location it had already sent the navigation to
  redirectLimit,  // more redirects in a row than the router allows
  failed,         // the redirect hook or a page builder threw or gave no page
};

struct RouterState {
  QString location;         // normalised path plus "?" and the query as given (when there is one)
  QString path;             // the normalised path without the query
  QString matchedLocation;  // the part of the path that this page's route matched ("/me" below "/me/profile")
  QString fullPath;         // the route pattern down to this page ("/orders/:orderId")
  QMap<QString, QString> pathParameters;   // decoded
  QMap<QString, QString> queryParameters;  // decoded; the first of repeated names wins
  QVariant extra;                          // the navigation's extra value
  QString pageKey;                         // identifies the page in the router's stack
  RouteError error = RouteError::none;
  QString errorText;  // plain text for the router's error page

  QString pathParameter(const QString& name) const { return pathParameters.value(name); }
  QString queryParameter(const QString& name, const QString& fallback = QString()) const {
    return queryParameters.value(name, fallback);
  }
  bool hasError() const { return error != RouteError::none; }
};

}  // namespace corvel::platform

Q_DECLARE_METATYPE(corvel::platform::RouterState)
