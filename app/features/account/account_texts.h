/*
 * Supplies the wording as constant pairs, Vietnamese first and English second, grouped by the page
 * or section they belong to. Most are complete labels or sentences, but a few are fragments that
 * end in a space and need text appended.
 */
#pragma once
// The texts of the profile screen, its contact-details dialog and its account entries.

#include "app/core/l10n/app_localizations.h"

namespace corvel::account_texts {

// The Profile & more page and the terms consent page.
inline constexpr TextPair moreTitle{"Hồ sơ & Thêm", "Profile & more"};
// This label and the next are the two states of one fact, so they should be reworded together.
inline constexpr TextPair onShift{"Đang trong ca", "On shift"};
inline constexpr TextPair offShift{"Ngoài ca", "Off shift"};
inline constexpr TextPair appGroup{"Ứng dụng", "App"};
inline constexpr TextPair clockOut{"Kết thúc ca", "Clock out"};
// The language row names the current language, in that language.
inline constexpr TextPair languageEnglish{"English", "English"};
// Both halves are the same on purpose: whichever half is picked, the language is named in its own
// words.
inline constexpr TextPair languageVietnamese{"Tiếng Việt", "Tiếng Việt"};
// F11 stands in both full-screen labels but Esc only in the one for leaving, so a change of
// shortcut has to be carried into these texts.
inline constexpr TextPair fullScreen{"Toàn màn hình (F11)", "Full screen (F11)"};
inline constexpr TextPair exitFullScreen{"Thoát toàn màn hình (F11 / Esc)", "Exit full screen (F11 / Esc)"};
inline constexpr TextPair desktopApp{"Ứng dụng máy tính", "Desktop app"};
inline constexpr TextPair replayGuide{"Xem lại hướng dẫn", "Replay the guide"};
inline constexpr TextPair corvelSupport{"Hỗ trợ Corvel", "Corvel Support"};
inline constexpr TextPair termsOfService{"Điều khoản sử dụng", "Terms of service"};
inline constexpr TextPair logout{"Đăng xuất", "Logout"};
// The wording reaches further than the plain logout above: it speaks of every device, not just the
// one in use.
inline constexpr TextPair logoutAllDevices{"Đăng xuất khỏi mọi thiết bị", "Sign out of all devices"};
inline constexpr TextPair consentTitle{"Điều khoản sử dụng và Chính sách bảo mật",
                                       "Terms of Service and Privacy Policy"};
// The text names three ways out for someone who does not agree: signing out, deleting the account
// and messaging support. Removing one of them from the page would make this text untrue.
inline constexpr TextPair consentBody{
    "Để tiếp tục dùng Corvel, hãy đọc và đồng ý Điều khoản sử dụng và Chính sách bảo mật. Nếu chưa đồng ý, bạn vẫn "
    "có thể đăng xuất, xoá tài khoản Corvel hoặc nhắn đội hỗ trợ.",
    "To keep using Corvel, please read and accept the Terms of Service and Privacy Policy. If you do not agree, you "
    "can still sign out, delete your Corvel account or message our support team."};
// Says that both consents are needed, so ticking a single box is not enough to go on.
inline constexpr TextPair consentTickBoth{
    "Hãy tích cả hai ô đồng ý — Điều khoản sử dụng và Chính sách bảo mật — để tiếp tục.",
    "Tick both boxes — Terms of Service and Privacy Policy — to continue."};
inline constexpr TextPair consentAccept{"Đồng ý và tiếp tục", "Accept and continue"};
inline constexpr TextPair deletionGuide{"Hướng dẫn xoá tài khoản & dữ liệu", "Account & data deletion guide"};

inline constexpr TextPair profileTitle{"Hồ sơ của tôi", "My profile"};
inline constexpr TextPair profileSubtitle{"Thông tin cá nhân • liên hệ • bảo mật",
                                          "Personal details • contact • security"};
// A missing record is worded as a normal situation and not as an error; the body below then points
// to the manager.
inline constexpr TextPair noRecordTitle{"Quán chưa lập hồ sơ nhân sự cho bạn",
                                        "No HR record has been created for you yet"};
inline constexpr TextPair noRecordBody{"Liên hệ quản lý nếu bạn cần bổ sung hồ sơ.",
                                       "Ask your manager if you need one."};
inline constexpr TextPair retry{"Thử lại", "Retry"};
// The trailing space belongs to the text, because a value is meant to follow directly: "joined "
// and "3 May" read "joined 3 May". Trimming it would run the words together.
inline constexpr TextPair joined{"vào làm ", "joined "};

// The first two Vietnamese labels look alike but differ in meaning: this one is a temporary
// absence, the next says the job has ended.
inline constexpr TextPair statusOnLeave{"Nghỉ phép", "On leave"};
inline constexpr TextPair statusLeft{"Đã nghỉ việc", "Left"};
inline constexpr TextPair statusProbation{"Thử việc", "Probation"};

inline constexpr TextPair phone{"Số điện thoại", "Phone"};
inline constexpr TextPair email{"Email", "Email"};
// The Vietnamese half names the citizen identity card by its usual abbreviation, while the English
// half uses a general term.
inline constexpr TextPair nationalId{"Số CCCD", "National ID"};
inline constexpr TextPair address{"Địa chỉ", "Address"};
inline constexpr TextPair emergencyContact{"Liên hệ khẩn cấp", "Emergency contact"};
inline constexpr TextPair editContact{"Sửa thông tin liên hệ", "Edit contact details"};
inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair save{"Lưu", "Save"};

inline constexpr TextPair security{"Bảo mật", "Security"};
inline constexpr TextPair loginPassword{"Mật khẩu đăng nhập", "Login password"};
inline constexpr TextPair passwordAdvice{"Đổi mật khẩu định kỳ để bảo vệ tài khoản của bạn.",
                                         "Change your password regularly to keep your account safe."};

inline constexpr TextPair requestDeletion{"Yêu cầu xoá tài khoản", "Request account deletion"};
// This entry and deleteAccount are easy to confuse. This one concerns a single store, waits for
// the owner's approval and leaves the account in place.
inline constexpr TextPair requestDeletionCaption{
    "Kết thúc chỗ làm của bạn ở quán này — chủ quán duyệt. Tài khoản Corvel của bạn vẫn còn.",
    "Ends your job at this store — the owner approves it. Your Corvel account stays."};
inline constexpr TextPair deleteAccount{"Xoá tài khoản Corvel", "Delete your Corvel account"};
// Here the scope is every store, with neither approval nor undo, so the caption must keep that
// warning in both languages.
inline constexpr TextPair deleteAccountCaption{
    "Xoá hẳn tài khoản Corvel của bạn ở mọi quán. Không ai duyệt và không hoàn tác được.",
    "Permanently deletes your Corvel account across every store. No one approves it and it cannot be undone."};
inline constexpr TextPair privacyPolicy{"Chính sách bảo mật", "Privacy policy"};
// Tells the user beforehand that the entry leaves the app for the browser.
inline constexpr TextPair privacyCaption{"Mở trang chính sách trên trình duyệt.",
                                         "Opens the policy page in your browser."};
// Ends in a colon and a space so that the page's address can be appended, which leaves the user a
// way to reach it by hand.
inline constexpr TextPair pageNotOpened{"Không mở được trang. Bạn vào thẳng: ",
                                        "Could not open the page. Go directly to: "};

}  // namespace corvel::account_texts
