// The program's start as far as the single instance goes, for the tests: exits 0 after handing off to
// a running instance, 2 when it found itself to be the first.

#include "platform/win32/single_instance.h"

int main() {
  corvel::platform::win32::InstanceMutex mutex;
  if (!mutex.anotherInstanceRuns()) return 2;
  corvel::platform::win32::handOffToRunningInstance(corvel::platform::win32::argumentTextOf(GetCommandLineW()));
  return 0;
}
