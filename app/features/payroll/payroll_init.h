#pragma once

namespace corvel {

// Binds the payslips to the session resets and to their data group.
void initPayroll();

}  // namespace corvel
