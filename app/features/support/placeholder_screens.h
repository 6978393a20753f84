#pragma once
// Stand-ins for the screens of support: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(SupportChatScreen, "support-chat-screen", "Hỗ trợ", "Support")

}  // namespace corvel
