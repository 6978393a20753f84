#pragma once
// Stand-ins for the screens of tables: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {}  // namespace corvel
