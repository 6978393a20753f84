#pragma once
// The program's command line as the app gets it, and the "--hidden" rules.

#include <QString>
#include <QStringList>

namespace corvel::runner {

// The arguments after the program path, in order, each read as UTF-8. An argument that is not valid
// UTF-8 becomes an empty string (and is still passed on).
QStringList collectArguments(int argc, const char* const* argv);

// Whether the window starts hidden: one argument is exactly "--hidden" (same letters, same case).
bool startsHidden(const QStringList& arguments);

// Whether a later start leaves the running window alone: argumentText holds "--hidden" anywhere, also
// inside a longer argument.
bool mentionsHidden(const QString& argumentText);

}  // namespace corvel::runner
