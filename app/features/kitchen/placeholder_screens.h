#pragma once
// Stand-ins for the screens of the kitchen: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/features/kitchen/dish_feedback_screen.h"
#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {


}  // namespace corvel
