#pragma once
// The screens of internal requests and tasks that exist before their screens do: stand-ins under the final class names, which
// the route table builds; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(TicketsScreen, "tickets-screen", "Phiếu yêu cầu nội bộ", "Internal requests")
CORVEL_PLACEHOLDER_SCREEN(AssignedTasksScreen, "assigned-tasks-screen", "Việc được giao", "My tasks")

}  // namespace corvel
