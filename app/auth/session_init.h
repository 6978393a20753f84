#pragma once
// The session room's init function, which main calls once before the provider container exists:
// binds the session's own entries of the session resets (the remembered account among them), tells the session keep-alives how to know
// whether somebody is signed in, and gives ApiClient the session it asks for tokens and flags.

namespace corvel {

void initSession();

}  // namespace corvel
