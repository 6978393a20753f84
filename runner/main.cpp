#include "runner/arguments.h"
#include "runner/runner.h"

#ifdef Q_OS_WIN
#include "runner/windows/entrypoint_arguments_windows.h"
#endif

#include <QApplication>

int main(int argc, char** argv) {
  // Read before QApplication, which takes its own options out of argv. On Windows argv is in the
  // ANSI code page, so the arguments come from the wide command line instead.
#ifdef Q_OS_WIN
  const QStringList arguments = corvel::runner::collectEntrypointArguments();
#else
  const QStringList arguments = corvel::runner::collectArguments(argc, argv);
#endif
  QApplication application(argc, argv);
  return corvel::runner::run(arguments);
}
