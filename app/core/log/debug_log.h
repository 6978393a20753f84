#pragma once
// Diagnostic lines for developers: a bracketed tag ("[locale] ", "[net] ", …) and a message. A
// release build compiles them out. Never pass a token, a password or an "Authorization" header.

#include <QDebug>
#include <QString>

namespace corvel {

inline void debugLog(const char* tag, const QString& message) {
#ifndef CORVEL_RELEASE
  qDebug().noquote().nospace() << tag << message;
#else
  Q_UNUSED(tag);
  Q_UNUSED(message);
#endif
}

}  // namespace corvel
