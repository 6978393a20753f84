#pragma once
// Binds the shell's store providers to the session resets and the data groups. main calls it once.

namespace corvel {

void initShell();

}  // namespace corvel
