#pragma once
// The link of a point on the outside map service, which the order detail and the deliveries open.

#include <QString>

namespace corvel {

// The search page of the outside map service (the settings' host, path "/maps/search/") with the
// query "api=1&query=" + latitude + "," + longitude, each in its shortest decimal form, ".0" after a
// whole number, never in the language's number format.
QString mapSearchLink(double latitude, double longitude);
QString mapSearchLink(const QString& host, double latitude, double longitude);

}  // namespace corvel
