#pragma once
// Ids from outside in request paths: each one goes in as one percent-encoded path segment, so that
// an id holding "/", "?" or "#" never changes the path.

#include <QString>

namespace corvel {

// The text percent-encoded as one path segment: everything but letters, digits and "-._~".
QString pathSegment(const QString& text);

}  // namespace corvel
