/*
 * Holds constant pairs with the Vietnamese text first and the English second, which callers
 * resolve through AppLocalizations at the moment they need a string. Several of them quote limits
 * that are checked in code, such as the 8 characters of a new password, so the wording and the
 * check have to change together.
 */
#pragma once
// The texts of the password change and the forgotten-password form, in both languages.

#include "app/auth/auth_texts.h"
#include "app/core/l10n/app_localizations.h"

namespace corvel::password_texts {

inline constexpr TextPair changeTitle{"Đổi mật khẩu", "Change password"};
inline constexpr TextPair forcedTitle{"Đổi mật khẩu để tiếp tục", "Change your password to continue"};
inline constexpr TextPair forcedIntro{"Vì an toàn, bạn cần đặt mật khẩu mới của riêng mình trước khi tiếp tục.",
                                      "For your security, set a new password of your own before continuing."};
inline constexpr TextPair currentPassword{"Mật khẩu hiện tại", "Current password"};
inline constexpr TextPair forcedCurrentPassword{"Mật khẩu hiện tại / mật khẩu tạm", "Current / temporary password"};
// Has to serve both kinds of sign-in: someone who used a password can type it, while a
// Google/Apple user has none to type and is sent to the verification.
inline constexpr TextPair forcedCurrentHelper{
    "Mật khẩu bạn vừa dùng để đăng nhập. Đăng nhập bằng Google/Apple thì xác minh ở dưới.",
    "The password you just signed in with. Signed in with Google/Apple? Verify below instead."};
inline constexpr TextPair newPassword{"Mật khẩu mới", "New password"};
inline constexpr TextPair confirmPassword{"Nhập lại mật khẩu", "Confirm password"};
inline constexpr TextPair forgotPassword{"Quên mật khẩu?", "Forgot password?"};
// Takes its value from the shared text, so a new wording there appears here as well.
inline constexpr TextPair logout = auth_texts::logout;
inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair save{"Lưu", "Save"};
inline constexpr TextPair ok{"OK", "OK"};

inline constexpr TextPair passwordRequired{"Vui lòng nhập mật khẩu", "Password is required"};
// newPasswordProblem returns this for an empty password too. The 8 is spelled out in both
// languages and does not follow the check by itself.
inline constexpr TextPair passwordTooShort{"Mật khẩu phải có ít nhất 8 ký tự",
                                           "Password must be at least 8 characters"};
// A character count would mislead here, because the limit is 72 bytes in UTF-8: 72 ASCII letters
// pass, while 25 times "ế" at 3 bytes each makes 75 and is refused.
inline constexpr TextPair passwordTooLong{"Mật khẩu quá dài — hãy dùng mật khẩu ngắn hơn.",
                                          "Password is too long — use a shorter one."};
inline constexpr TextPair passwordMismatch{"Mật khẩu xác nhận không khớp", "Passwords don't match"};
inline constexpr TextPair changed{"Đổi mật khẩu thành công", "Password changed successfully"};

inline constexpr TextPair reauthMismatch{
    "Tài khoản Google/Apple này không khớp với tài khoản đang đăng nhập — hãy chọn đúng tài khoản.",
    "That Google/Apple account doesn't match the signed-in account — pick the right one."};
// Serves both REAUTH_TOKEN_INVALID and REAUTH_TOKEN_STALE, since the remedy is the same: verify
// again.
inline constexpr TextPair reauthExpired{"Xác minh đã quá hạn — hãy xác minh lại.",
                                        "Verification expired — please verify again."};
// Used for a REAUTH_ code that has no text of its own.
inline constexpr TextPair reauthFailed{"Không xác nhận được. Kiểm tra lại rồi thử lại.",
                                       "Could not confirm. Check and try again."};
// The last resort of changePasswordErrorMessage, when neither a known code nor the reply body
// yields a text.
inline constexpr TextPair connectionFallback = auth_texts::restoreFailedDefault;
// The text for PASSWORD_TOO_WEAK. The local check only asks for 8 characters, so a password of 10
// can pass newPasswordProblem and still be answered with this.
inline constexpr TextPair platformRolePassword{
    "Tài khoản này có vai trò nền tảng Corvel (hỗ trợ / đối tác) nên mật khẩu mới phải có ít nhất 12 ký tự. Hãy "
    "nhập mật khẩu dài hơn rồi gửi lại.",
    "This account has a Corvel platform role (support / affiliate), so the new password must be at least 12 "
    "characters. Enter a longer password and try again."};

inline constexpr TextPair forgotTitle{"Quên mật khẩu", "Forgot password"};
// The conditional wording does not reveal whether an account has this address. codeSent keeps to
// the same rule, and a rewording of either should too.
inline constexpr TextPair forgotIntroEmail{
    "Nhập email tài khoản. Nếu tồn tại, chúng tôi sẽ gửi mã đặt lại gồm 6 chữ số.",
    "Enter your account email. If it exists, we'll send a 6-digit reset code."};
inline constexpr TextPair forgotIntroCode{"Nhập mã 6 số đã gửi tới email của bạn và chọn mật khẩu mới.",
                                          "Enter the 6-digit code we emailed you and choose a new password."};
inline constexpr TextPair email{"Email", "Email"};
// The six digits are also named in forgotIntroEmail and forgotIntroCode; a change of the code's
// length touches all three.
inline constexpr TextPair resetCode{"Mã đặt lại (6 số)", "Reset code (6 digits)"};
inline constexpr TextPair resendCode{"Gửi lại mã", "Resend code"};
inline constexpr TextPair sendCode{"Gửi mã", "Send code"};
inline constexpr TextPair resetPassword{"Đặt lại mật khẩu", "Reset password"};
inline constexpr TextPair emailRequired{"Vui lòng nhập email", "Email is required"};
inline constexpr TextPair codeRequired{"Nhập mã đặt lại", "Enter the reset code"};
inline constexpr TextPair codeSent{"Nếu email tồn tại, mã đã được gửi. Kiểm tra hộp thư (cả mục spam).",
                                   "If the email exists, a code was sent. Check your inbox (and spam)."};
inline constexpr TextPair resetDone{"Đặt lại mật khẩu thành công. Hãy đăng nhập bằng mật khẩu mới.",
                                    "Password reset. Please sign in with your new password."};

}  // namespace corvel::password_texts
