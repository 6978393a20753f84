#pragma once
// The shifts room's init function, which main calls once before the provider container exists:
// binds the upcoming assignments to their session reset, the pre-switch settle and their data
// group.

namespace corvel {

void initShifts();

}  // namespace corvel
