/*
 * Holds the wording as constant pairs, Vietnamese first and English second, from which
 * AppLocalizations::text picks one when a widget or message needs it. Both strings have the same
 * type, so a swapped pair still compiles and shows the wrong language. A placeholder has to stand
 * in both halves of its pair.
 */
#pragma once
// The texts of the sign-in screen and its components, in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::login_texts {

inline constexpr TextPair title{"Chào mừng trở lại", "Welcome back"};
inline constexpr TextPair subtitle{"Đăng nhập để bắt đầu ca làm của bạn.", "Sign in to start your shift."};
// Ends in a comma and a space in both languages. Trimming it would glue the greeting to whatever
// is appended.
inline constexpr TextPair greeting{"Xin chào, ", "Hi, "};
inline constexpr TextPair useAnotherAccount{"Dùng tài khoản khác", "Use another account"};
inline constexpr TextPair emailLabel{"Email", "Email"};
inline constexpr TextPair passwordLabel{"Mật khẩu", "Password"};
inline constexpr TextPair rememberAccount{"Ghi nhớ tài khoản", "Remember account"};
// Speaks of password sign-in only, in line with the throttle messages below, which say that other
// ways in stay open.
inline constexpr TextPair throttledTitle{"Đăng nhập bằng mật khẩu đang tạm khoá",
                                         "Password sign-in is temporarily locked"};
inline constexpr TextPair resetPassword{"Đặt lại mật khẩu", "Reset password"};
inline constexpr TextPair createAccount{"Tạo tài khoản", "Create account"};
inline constexpr TextPair forgotPassword{"Quên mật khẩu?", "Forgot password?"};
inline constexpr TextPair submit{"Đăng nhập", "Login"};
// Names both fields, as LoginForm::isFilled needs both.
inline constexpr TextPair submitHint{"Nhập email và mật khẩu để đăng nhập.",
                                     "Enter your email and password to sign in."};
// Question and offer form one string because they are the label of a single button.
inline constexpr TextPair goRegister{"Chưa có tài khoản? Tạo tài khoản", "No account yet? Create one"};
inline constexpr TextPair closingLine{"Quán có thể cấp tài khoản cho bạn, hoặc bạn tự tạo một tài khoản.",
                                      "Your restaurant can give you an account, or you can create one yourself."};
inline constexpr TextPair staffPortal{"Cổng nhân viên", "Staff portal"};

// submitPasswordSignIn shows at most one of these two, the e-mail's first.
inline constexpr TextPair emailRequired{"Vui lòng nhập email", "Email is required"};
inline constexpr TextPair passwordRequired{"Vui lòng nhập mật khẩu", "Password is required"};
// Set as the flow's error when the form reports an expired key. It names two steps in order: the
// password sign-in first, then turning the feature on again.
inline constexpr TextPair biometricKeyExpired{
    "Đăng nhập bằng vân tay đã hết hiệu lực. Vui lòng đăng nhập bằng mật khẩu rồi bật lại.",
    "Fingerprint sign-in has expired. Please sign in with your password, then turn it on again."};

// loginErrorMessage's own texts. "%1" is the wait in words.
inline constexpr TextPair throttledWithWait{
    "Tài khoản này đã nhập sai mật khẩu quá nhiều lần. Thử lại sau %1, hoặc đăng nhập bằng Google/Apple — hai "
    "cách này không bị khoá. Đặt lại mật khẩu sẽ mở khoá ngay.",
    "Too many wrong passwords for this account. Try again in %1, or sign in with Google/Apple — those are not "
    "locked. Resetting your password unlocks it right away."};
// For a throttle whose wait is unknown. The text above would then show a bare "%1"; with a wait of
// "5 minutes" it reads "Try again in 5 minutes, or sign in with Google/Apple". Both name the
// password reset as the way to unlock at once, so a change to one usually belongs in the other
// too.
inline constexpr TextPair throttledNoWait{
    "Tài khoản này đã nhập sai mật khẩu quá nhiều lần. Hãy đăng nhập bằng Google/Apple — hai cách này không bị "
    "khoá — hoặc đặt lại mật khẩu để mở khoá ngay.",
    "Too many wrong passwords for this account. Sign in with Google/Apple — those are not locked — or reset your "
    "password to unlock it right away."};
// Does not say which of the two was wrong, so the message does not reveal whether an address has
// an account.
inline constexpr TextPair wrongCredentials{"Email hoặc mật khẩu không đúng.", "Invalid email or password."};
// Gives a cause the user can check, unlike loginFailed below, which names none and fits failures
// with no better text.
inline constexpr TextPair cannotReachServer{"Không kết nối được máy chủ. Vui lòng kiểm tra mạng và thử lại.",
                                            "Cannot reach the server. Please check your connection and try again."};
inline constexpr TextPair loginFailed{"Đăng nhập thất bại. Vui lòng thử lại.", "Login failed. Please try again."};

// The reasons of a sign-out that the server forced.
inline constexpr TextPair reasonAccountDisabled{
    "Quán đang tạm khoá đăng nhập của bạn ở chỗ làm này. Hãy liên hệ quản lý của quán.",
    "Your store has paused your sign-in at this workplace. Please contact your store manager."};
// Concerns the whole store, whereas the reason above concerns one person's sign-in at it. It names
// nobody to contact.
inline constexpr TextPair reasonStoreSuspended{"Quán đang tạm ngưng hoạt động nên chưa đăng nhập được.",
                                               "This store is suspended, so you cannot sign in right now."};
// A lock on the account itself, not by the store, so it sends the user to support instead of the
// store manager.
inline constexpr TextPair reasonAccountLocked{
    "Tài khoản của bạn đang bị Corvel tạm khoá. Liên hệ hỗ trợ Corvel để được giúp.",
    "Your account has been temporarily locked by Corvel. Contact Corvel Support for help."};
// Offers both possible causes because the text cannot tell which applies, and gives advice for the
// case where the user did not do it.
inline constexpr TextPair reasonSessionRevoked{
    "Phiên đăng nhập đã kết thúc — có thể do bạn vừa đăng xuất khỏi mọi thiết bị, hoặc vì lý do an toàn. Hãy "
    "đăng nhập lại; nếu không phải do bạn, hãy đổi mật khẩu.",
    "Your session has ended — possibly because you signed out of all devices, or for security reasons. Please "
    "sign in again; if this wasn't you, change your password."};

}  // namespace corvel::login_texts
