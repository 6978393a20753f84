/*
 * Asks Windows for the client-area animation setting at each call and returns its inverse.
 */
#include "platform/win32/reduced_motion.h"

#include <windows.h>

namespace corvel::platform::win32 {

bool systemAsksForReducedMotion() {
  BOOL animations = TRUE;
  if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0)) return false;
  return !animations;
}

}  // namespace corvel::platform::win32
