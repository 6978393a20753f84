#pragma once
// The bounds every socket's frames keep to (the store socket, the desk socket, the support
// socket): a frame larger than the limit, or whose JSON nests deeper than a reply may
// (platform::http::maxReplyJsonDepth), is dropped with a debug line and the socket stays open.

#include <QByteArray>
#include <QtGlobal>

namespace corvel {

// The service's events are small objects: this leaves room to spare.
inline constexpr qsizetype maxWebSocketFrameBytes = 1024 * 1024;

// Whether a frame (its UTF-8 bytes) keeps to the bounds; a debug line says why when it does not.
bool webSocketFrameWithinBounds(const QByteArray& utf8);

}  // namespace corvel
