#pragma once
// The attendance room's init function, which main calls once before the provider container
// exists: binds the attendance status and history to their session resets, the pre-switch settle
// and their data group, and the clock-in gate to the work screens' gate hook.

namespace corvel {

void initAttendance();

}  // namespace corvel
