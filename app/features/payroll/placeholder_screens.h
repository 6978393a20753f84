#pragma once
// The screens of pay that exist before their screens do: stand-ins under the final class names, which
// the route table builds; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(PayslipsScreen, "payslips-screen", "Phiếu lương", "Payslips")

}  // namespace corvel
