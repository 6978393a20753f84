#pragma once
// Stand-ins for the screens of the kitchen: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(DishFeedbackScreen, "dish-feedback-screen", "Khách chấm món", "Dish feedback")

}  // namespace corvel
