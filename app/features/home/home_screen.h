#pragma once
// The home dashboard that exist before their screens do: stand-ins under the final class names, which
// the route table builds; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(HomeScreen, "home-screen", "Ca làm", "Shift")

}  // namespace corvel
