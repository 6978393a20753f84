#pragma once
// Stand-ins for the screens of internal requests and tasks: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(TicketsScreen, "tickets-screen", "Phiếu yêu cầu nội bộ", "Internal requests")
CORVEL_PLACEHOLDER_SCREEN(AssignedTasksScreen, "assigned-tasks-screen", "Việc được giao", "My tasks")

}  // namespace corvel
