#pragma once
// The screens of the kitchen that exist before their screens do: stand-ins under the final class names, which
// the route table builds; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(KitchenScreen, "kitchen-screen", "Bếp", "Kitchen")
CORVEL_PLACEHOLDER_SCREEN(DishFeedbackScreen, "dish-feedback-screen", "Khách chấm món", "Dish feedback")

}  // namespace corvel
