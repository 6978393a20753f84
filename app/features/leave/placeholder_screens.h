#pragma once
// The screens of leave that exist before their screens do: stand-ins under the final class names, which
// the route table builds; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(LeaveScreen, "leave-screen", "Nghỉ phép", "Leave")

}  // namespace corvel
