#pragma once
// A stand-in for the home dashboard: the route table builds it before the real screen exists, under the
// final class name; the real screen replaces it here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(HomeScreen, "home-screen", "Ca làm", "Shift")

}  // namespace corvel
