#include "runner/arguments.h"
#include "runner/runner.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Read before QApplication, which takes its own options out of argv.
  const QStringList arguments = corvel::runner::collectArguments(argc, argv);
  QApplication application(argc, argv);
  return corvel::runner::run(arguments);
}
