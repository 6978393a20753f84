/*
 * Holds the wording as TextPair constants, Vietnamese first and English second, which the forms
 * resolve through AppLocalizations::text. Some are fragments that code joins with a value at run
 * time, so their spaces and punctuation are part of the result. Where a text states a rule, such
 * as a minimum length, the check in registration_checks.cpp must say the same. The constants are
 * inline, so several source files can include them without duplicate definitions.
 */
#pragma once
// The texts of registration, e-mail verification and the end of an OAuth sign-up, in both
// languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::register_texts {

// The registration form.
inline constexpr TextPair title{"Tạo tài khoản", "Create your account"};
inline constexpr TextPair subtitle{"Một tài khoản, rồi quét mã mời để vào quán.",
                                   "One account, then join a restaurant with an invite code."};
inline constexpr TextPair fullNameLabel{"Họ và tên", "Full name"};
inline constexpr TextPair emailLabel{"Email", "Email"};
inline constexpr TextPair phoneLabel{"Số điện thoại", "Phone"};
inline constexpr TextPair passwordLabel{"Mật khẩu", "Password"};
inline constexpr TextPair confirmLabel{"Nhập lại mật khẩu", "Confirm password"};
inline constexpr TextPair submit{"Tạo tài khoản", "Create account"};
// Shown while the form is idle but incomplete, so it has to name what isComplete() tests: the
// filled fields and both consents.
inline constexpr TextPair submitHint{"Điền đủ các ô bắt buộc và đánh dấu hai ô đồng ý để tiếp tục.",
                                     "Fill in all required fields and tick both consent boxes to continue."};
inline constexpr TextPair goLogin{"Đã có tài khoản? Đăng nhập", "Already have an account? Sign in"};

// The checks of the forms.
inline constexpr TextPair nameRequired{"Nhập họ tên của bạn", "Enter your full name"};
inline constexpr TextPair emailInvalid{"Nhập email hợp lệ", "Enter a valid email address"};
// Serves two cases: the local check for a ".invalid" ending and the server's EMAIL_NOT_USABLE
// reply.
inline constexpr TextPair emailNotUsable{"Email này không dùng được. Hãy nhập một địa chỉ nhận được thư.",
                                         "This email address cannot be used. Enter an address that can receive mail."};
// The 8 repeats the number in isPasswordLongEnough, so both languages change with it. The server's
// PASSWORD_TOO_SHORT reply shows this text too.
inline constexpr TextPair passwordTooShort{"Mật khẩu phải từ 8 ký tự trở lên",
                                           "Password must be at least 8 characters"};
// Gives no number because the limit counts UTF-8 bytes: how many characters fit depends on which
// ones are used.
inline constexpr TextPair passwordTooLong{"Mật khẩu quá dài — hãy dùng mật khẩu ngắn hơn.",
                                          "Password is too long — use a shorter one."};
inline constexpr TextPair passwordsDiffer{"Hai mật khẩu không khớp", "The two passwords do not match"};
inline constexpr TextPair phoneRequired{"Nhập số điện thoại của bạn", "Enter your phone number"};
// Set together with consentError_, and taken away again once both boxes are ticked.
inline constexpr TextPair consentRequired{
    "Hãy tích cả hai ô đồng ý — Điều khoản sử dụng và Chính sách bảo mật — để tiếp tục.",
    "Tick both boxes — Terms of Service and Privacy Policy — to continue."};

// registerErrorMessage's own codes.
inline constexpr TextPair emailTaken{"Email này đã có tài khoản. Hãy đăng nhập, hoặc dùng email khác.",
                                     "This email already has an account. Sign in instead, or use another email."};
// The answer to the server's EMAIL_NOT_VERIFIED code. Only registerErrorMessage maps that code to
// this text; verificationErrorMessage skips the registration codes.
inline constexpr TextPair emailNotVerified{
    "Email chưa được xác minh. Nếu bạn không nhận được mã, báo quán giúp — bước này không bỏ qua được.",
    "Your email is not verified yet. If the code never arrived, ask your restaurant for help — this step cannot be "
    "skipped."};
// The last resort of registerErrorMessage, so it also appears for failures that have nothing to do
// with the network, such as a missing provider scope.
inline constexpr TextPair cannotReachServer{"Không kết nối được máy chủ. Vui lòng kiểm tra mạng và thử lại.",
                                            "Cannot reach the server. Please check your connection and try again."};

// The verification dialog.
inline constexpr TextPair verifyTitle{"Xác minh email", "Verify your email"};
// The address belongs between prefix and suffix: the prefix ends in a space and the suffix begins
// with the full stop that closes the sentence. The stated 6 digits must agree with the codes that
// are sent.
inline constexpr TextPair verifySentPrefix{"Chúng tôi đã gửi mã 6 số tới ", "We sent a 6-digit code to "};
inline constexpr TextPair verifySentSuffix{". Nhập mã để tiếp tục.", ". Enter it to continue."};
inline constexpr TextPair codeLabel{"Mã xác minh", "Verification code"};
inline constexpr TextPair resend{"Gửi lại mã", "Resend code"};
// Ends in a space because the remaining time follows it.
inline constexpr TextPair resendIn{"Gửi lại mã sau ", "Resend code in "};
inline constexpr TextPair codeRequired{"Nhập mã đã gửi tới email của bạn", "Enter the code we emailed you"};
inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair verify{"Xác minh", "Verify"};

// The end of an OAuth sign-up.
inline constexpr TextPair finishTitle{"Hoàn tất tạo tài khoản", "Finish creating your account"};
inline constexpr TextPair finishIntro{
    "Kiểm tra họ tên và nhập số điện thoại — mọi tài khoản Corvel đều cần số điện thoại.",
    "Check your name and enter your phone number — every Corvel account needs one."};
// This text makes promises about the flow: the person's own address is optional, is verified with
// a code and then serves for signing in. A change to any of these needs new wording in both
// languages.
inline constexpr TextPair privateEmailWarning{
    "Bạn đã chọn ẩn email với Apple. Corvel chỉ nhận được địa chỉ ẩn Apple cấp, không nhận email thật của bạn, nên "
    "bạn có thể không lấy lại được tài khoản nếu mất quyền vào Apple ID. Bạn có thể nhập một email của mình bên dưới "
    "— không bắt buộc; email ấy sẽ được xác minh bằng mã rồi dùng để đăng nhập.",
    "You chose to hide your email from Apple. Corvel only receives the hidden address Apple issues, not your real "
    "email, so you may not be able to recover this account if you lose access to your Apple ID. You can enter one of "
    "your own emails below — optional; it will be verified with a code and used to sign in."};
inline constexpr TextPair ownEmailLabel{"Email của bạn (không bắt buộc)", "Your email (optional)"};
inline constexpr TextPair hiddenAddressAck{"Tôi hiểu, vẫn dùng địa chỉ ẩn của Apple",
                                           "I understand — use Apple's hidden address"};
// Names both ways forward, since either an own address or the ticked box is enough.
inline constexpr TextPair hiddenAddressRequired{"Hãy nhập email của bạn, hoặc tích ô xác nhận để dùng địa chỉ ẩn.",
                                                "Enter your email, or tick the box to use the hidden address."};
// "%1" is the provider ("Apple" or "Google").
inline constexpr TextPair noPasswordNote{
    "Tài khoản này chưa có mật khẩu: bạn đăng nhập bằng %1. Muốn có mật khẩu, dùng Quên mật khẩu ở màn đăng nhập.",
    "This account has no password yet: you sign in with %1. To set one, use Forgot password on the sign-in screen."};

// The consent rows.
inline constexpr TextPair agreeTerms{"Tôi đồng ý với Điều khoản sử dụng của Corvel",
                                     "I agree to Corvel's Terms of Service"};
inline constexpr TextPair agreePrivacy{"Tôi đồng ý với Chính sách bảo mật của Corvel",
                                       "I agree to Corvel's Privacy Policy"};
inline constexpr TextPair read{"Đọc", "Read"};
inline constexpr TextPair termsPage{"Điều khoản sử dụng", "Terms of service"};
inline constexpr TextPair privacyPage{"Chính sách bảo mật", "Privacy policy"};
// A legal page the browser did not open; the address follows.
inline constexpr TextPair legalPageNotOpened{"Không mở được trang. Bạn vào thẳng: ",
                                             "Could not open the page. Go directly to: "};

}  // namespace corvel::register_texts
