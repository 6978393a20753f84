#pragma once
// Stand-ins for the screens of performance and reviews: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(MyReviewsScreen, "my-reviews-screen", "Đánh giá của tôi", "My reviews")
CORVEL_PLACEHOLDER_SCREEN(PerformanceScreen, "performance-screen", "Hiệu suất & đánh giá", "Performance & reviews")

}  // namespace corvel
