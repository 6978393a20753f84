#pragma once
// The program's arguments on Windows.

#include <QStringList>

namespace corvel::runner {

// The arguments after the program path, read from the process command line (GetCommandLineW) and
// converted from UTF-16 to UTF-8 one by one; one that does not convert is passed on as "". On
// Windows this takes the place of argv, which Qt's entry point gives in the ANSI code page.
QStringList collectEntrypointArguments();

}  // namespace corvel::runner
