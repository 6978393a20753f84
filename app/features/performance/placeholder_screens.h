#pragma once
// The screens of performance and reviews that exist before their screens do: stand-ins under the final class names, which
// the route table builds; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(MyReviewsScreen, "my-reviews-screen", "Đánh giá của tôi", "My reviews")
CORVEL_PLACEHOLDER_SCREEN(PerformanceScreen, "performance-screen", "Hiệu suất & đánh giá", "Performance & reviews")

}  // namespace corvel
