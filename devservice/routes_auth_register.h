#pragma once
// The fixed texts of the stand-in's registration: the e-mail code it accepts and the id tokens it
// knows for the OAuth start. Tests and the demo use them as they stand.

namespace corvel::devservice::registration_seed {

// Every code request "sends" this code.
inline constexpr char verificationCode[] = "246810";
// A Google account linked to the demo staff member: the start answers "EXISTS".
inline constexpr char googleExistingToken[] = "google-id-token-existing";
// A Google account without a Corvel account: the start answers "NEW" with its address and name.
inline constexpr char googleNewToken[] = "google-id-token-new";
inline constexpr char googleNewEmail[] = "lan.google@example.com";
inline constexpr char googleNewName[] = "Trần Thị Lan";
// An Apple account that hid its address: "NEW" with the hidden address.
inline constexpr char appleHiddenToken[] = "apple-id-token-hidden";
inline constexpr char appleHiddenEmail[] = "x7k2q9@privaterelay.appleid.com";

}  // namespace corvel::devservice::registration_seed
