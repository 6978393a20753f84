/*
 * Builds a map search link from a host and two coordinates formatted without regard to locale;
 * 10.5 and 106 give "query=10.5,106.0".
 */
#include "app/core/config/map_search_link.h"

#include "app/core/config/app_settings.h"

#include <QLocale>
#include <cmath>

namespace corvel {
namespace {

QString mapCoordinate(double value) {
  QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
  // The finite test is needed because an infinity equals its own truncation and would otherwise
  // gain ".0".
  if (std::isfinite(value) && std::trunc(value) == value) text += QStringLiteral(".0");
  return text;
}

}  // namespace

QString mapSearchLink(double latitude, double longitude) {
  return mapSearchLink(readAppSettings().mapSearchHost, latitude, longitude);
}

QString mapSearchLink(const QString& host, double latitude, double longitude) {
  // Trailing slashes go because the appended path starts with one.
  QString base = host;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + QStringLiteral("/maps/search/?api=1&query=") + mapCoordinate(latitude) + QLatin1Char(',') +
         mapCoordinate(longitude);
}

}  // namespace corvel
