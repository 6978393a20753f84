/*
 * Each constant pairs a Vietnamese string with its English counterpart, in that order, as
 * compile-time data. The constants are inline, so all source files that include the header share
 * one definition. Nothing here picks a language: that happens where a pair is turned into text.
 */
#pragma once
// The texts of biometric sign-in: the local prompt, the sign-in screen's buttons and the settings
// dialog, in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::biometric_texts {

// The local prompt.
inline constexpr TextPair reasonEnabling{"Xác minh để bật đăng nhập bằng sinh trắc",
                                         "Verify to turn on biometric sign-in"};
inline constexpr TextPair reasonOpening{"Xác minh để mở Corvel", "Verify to open Corvel"};
inline constexpr TextPair promptTitle{"Đăng nhập Corvel", "Sign in to Corvel"};
inline constexpr TextPair promptHint{"Dùng vân tay hoặc khuôn mặt", "Use your fingerprint or face"};
inline constexpr TextPair promptCancel{"Đăng nhập cách khác", "Sign in another way"};

// The sign-in screen.
inline constexpr TextPair unlockButton{"Mở khoá bằng vân tay / khuôn mặt", "Unlock with fingerprint or face"};
inline constexpr TextPair signInButton{"Đăng nhập bằng vân tay / khuôn mặt", "Sign in with fingerprint / face"};

// The profile's button and the settings dialog.
inline constexpr TextPair settingsTitle{"Đăng nhập bằng sinh trắc", "Biometric sign-in"};
// Adjacent literals join with nothing between them, so the space before the closing quote keeps
// the words apart where a sentence is split. The comma after the Vietnamese text separates the two
// languages; without it they would merge into one string.
inline constexpr TextPair settingsExplanation{
    "Mở app và đăng nhập lại — kể cả sau khi đăng xuất — bằng vân tay hoặc khuôn mặt. Dữ liệu sinh trắc chỉ nằm "
    "trên máy này, không gửi lên máy chủ.",
    "Open the app and sign back in — even after you sign out — with your fingerprint or face. Biometric data stays "
    "on this device and is never sent to our servers."};
inline constexpr TextPair switchLabel{"Dùng vân tay / khuôn mặt", "Use fingerprint or face"};
inline constexpr TextPair close{"Đóng", "Close"};

// The wording has to fit both a cancelled prompt and a failed one, because
// TokenStore::enableBiometricSignIn reports the two as the same result.
inline constexpr TextPair notVerified{"Chưa xác minh được nên chưa bật. Thử lại khi sẵn sàng.",
                                      "Not verified, so it was not turned on. Try again when ready."};
inline constexpr TextPair notAvailable{"Máy này chưa có vân tay hoặc khuôn mặt nào được đăng ký.",
                                       "No fingerprint or face is set up on this device."};
inline constexpr TextPair saveFailed{"Không lưu được cài đặt trên máy này. Thử lại.",
                                     "Could not save the setting on this device. Try again."};
// This describes partial success: unlocking is on and signing back in after a sign-out is not, so
// the text must not read as if the switch had stayed off.
inline constexpr TextPair keyNotGranted{
    "Đã bật mở khoá bằng vân tay trên máy này, nhưng chưa bật được đăng nhập lại sau khi đăng xuất. Hãy thử tắt "
    "rồi bật lại khi có mạng.",
    "Unlocking with your fingerprint is on for this device, but signing back in after you sign out is not set up "
    "yet. Try turning it off and on again when you are online."};
// Also partial success, but here the account's role decides, so the text suggests no retry.
inline constexpr TextPair roleNotAllowed{
    "Vai trò của tài khoản này không được dùng đăng nhập bằng vân tay sau khi đăng xuất. Mở khoá bằng vân tay trên "
    "máy này vẫn dùng được.",
    "This account role cannot use fingerprint sign-in after signing out. Unlocking with your fingerprint on this "
    "device still works."};

}  // namespace corvel::biometric_texts
