#pragma once
// The fixed texts of the stand-in's Google sign-in: the desktop client id, the one authorization
// code its token exchange accepts and the id token it gives for it, which "/auth/google" takes as
// the demo staff member's Google account.

namespace corvel::devservice {

inline constexpr char googleDesktopClientId[] = "corvel-desktop.apps.googleusercontent.com";
inline constexpr char googleSeedCode[] = "seed-google-code";
inline constexpr char googleSeedIdToken[] = "seed-google-id-token";

}  // namespace corvel::devservice
