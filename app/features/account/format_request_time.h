#pragma once
// The time of a deletion request as its lines show it.

#include <QString>

namespace corvel {

// An ISO date-time in local time as "dd/MM/yyyy HH:mm"; empty for an empty text and for one that
// does not parse.
QString formatRequestTime(const QString& isoText);

}  // namespace corvel
