#pragma once

namespace corvel::platform::win32 {

// True when the user has turned Windows' client-area animations off ("Show animations in Windows"),
// which stands for a request to reduce motion. False when the setting cannot be read.
bool systemAsksForReducedMotion();

}  // namespace corvel::platform::win32
