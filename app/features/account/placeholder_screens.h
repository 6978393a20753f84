#pragma once
// Stand-ins for the screens of the account and its workplaces: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(NoStoreScreen, "no-store-screen", "Chưa thuộc quán nào", "No workplace yet")
CORVEL_PLACEHOLDER_SCREEN(MyWorkplacesScreen, "my-workplaces-screen", "Chỗ làm của tôi", "My workplaces")

}  // namespace corvel
