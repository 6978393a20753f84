/*
 * Holds constant text pairs, Vietnamese first and English second, which a screen turns into one
 * string with AppLocalizations::text(). Some pairs are whole sentences; others are fragments whose
 * leading or trailing space lets a name or number be joined directly, as the workplaces screen
 * does with switchedTo and a store name. The language is picked before the joining, so both halves
 * of a pair must carry the same spaces. Several sentences quote a button or promise what a code
 * can still do, so they have to change together with that button or behaviour.
 */
#pragma once
// The texts of joining a store (the invite preview, the phone prompt, the invite sheet and the
// join errors), of the no-store page and of My workplaces.

#include "app/core/l10n/app_localizations.h"

namespace corvel::join_texts {

// The invite preview.
inline constexpr TextPair invitesYou{" mời bạn vào làm", " invites you to join"};
// Quotes the accept button, "Đồng ý" in Vietnamese and "Accept" in English, so the wording has to
// follow acceptAndJoin below.
inline constexpr TextPair readBeforeAccept{
    "Đọc kỹ trước khi đồng ý. Bấm Đồng ý là bạn trở thành nhân viên của quán này.",
    "Read this before you accept. Accepting makes you an employee of this shop."};
inline constexpr TextPair position{"Vị trí", "Position"};
inline constexpr TextPair department{"Phòng ban", "Department"};
inline constexpr TextPair pay{"Lương", "Pay"};
inline constexpr TextPair whatYouCanDo{"Chức năng", "What you can do"};
inline constexpr TextPair noFeatures{"Chưa được mở chức năng nào", "No features enabled yet"};
// Needs a number directly in front: 5 gives "5 chức năng trong quán" or "5 features in this shop".
// noFeatures above is a complete text and takes no number.
inline constexpr TextPair featuresSuffix{" chức năng trong quán", " features in this shop"};
inline constexpr TextPair jobInvolves{"Nội dung công việc", "What the job involves"};
inline constexpr TextPair decline{"Từ chối", "Decline"};
inline constexpr TextPair acceptAndJoin{"Đồng ý vào làm", "Accept and join"};
// A complete text that stands in place of an amount, so it takes neither positionRate nor one of
// the pay units below.
inline constexpr TextPair rateNotSet{"Quán chưa đặt mức — hỏi lại quán trước khi đồng ý",
                                     "The shop has not set a rate — ask them before accepting"};
// Goes straight after a pay text; the leading space and the brackets are part of the fragment, so
// the caller adds neither.
inline constexpr TextPair positionRate{" (theo mức của vị trí)", " (the position's rate)"};
// This unit and the three after it carry no space at either end, unlike the suffixes above, so
// whatever joins one to an amount has to put the separator in.
inline constexpr TextPair perHour{"mỗi giờ", "per hour"};
inline constexpr TextPair perShift{"mỗi ca", "per shift"};
inline constexpr TextPair perWorkDay{"mỗi ngày công", "per work day"};
inline constexpr TextPair perMonth{"mỗi tháng", "per month"};

// The phone prompt.
inline constexpr TextPair addPhoneTitle{"Bổ sung số điện thoại", "Add your phone number"};
// Promises that one entry serves each workplace, which holds as long as the number is kept with
// the person and not with a single store.
inline constexpr TextPair addPhoneBody{
    "Quán cần số điện thoại để liên lạc với bạn về ca làm. Nhập một lần, dùng cho mọi chỗ làm.",
    "Stores need a phone number to reach you about shifts. Enter it once — it applies to every workplace."};
inline constexpr TextPair phone{"Số điện thoại", "Phone"};
inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair save{"Lưu", "Save"};
// Trying again does not help in this case, so the text sends the reader to support and does not
// suggest a retry.
inline constexpr TextPair noIdentity{
    "Tài khoản này chưa có hồ sơ danh tính nên chưa lưu được số điện thoại. Vui lòng liên hệ hỗ trợ.",
    "This account has no identity record yet, so the phone number cannot be saved. Please contact support."};

// The join errors, in the order they are looked for.
inline constexpr TextPair inviteNotFound{
    "Mã này không dùng được. Kiểm tra lại hoặc xin quán một mã mới.",
    "That code does not work. Check it again, or ask the restaurant for a new one."};
// Kept apart from inviteNotFound because the reader has something to do: a code used by somebody
// else has to be reported to the manager, not just replaced.
inline constexpr TextPair inviteAlreadyUsed{
    "Mã này đã có người dùng rồi. Nếu không phải bạn, báo ngay cho quản lý và xin mã mới.",
    "This code has already been used. If it was not you, tell your manager now and ask for a new code."};
inline constexpr TextPair inviteRevoked{"Mã này đã bị quán thu hồi. Hỏi quản lý để được cấp mã khác.",
                                        "The restaurant revoked this code. Ask your manager for another one."};
inline constexpr TextPair inviteExpired{"Mã này đã hết hạn. Xin quán cấp mã mới.",
                                        "This code has expired. Ask the restaurant for a new one."};
inline constexpr TextPair alreadyInStore{"Tài khoản của bạn đã thuộc một quán rồi.",
                                         "Your account already belongs to a restaurant."};
// The join has already gone through when this shows. The remedy is a new sign-in, and the text
// warns against a second scan because there is nothing left to join.
inline constexpr TextPair joinedButTokenStale{
    "Bạn đã vào quán, nhưng phiên đăng nhập cần làm mới. Hãy đăng nhập lại — đừng quét lại mã.",
    "You have joined the restaurant, but your session needs a refresh. Please sign in again — do not scan the code "
    "again."};
// Unlike an expired or revoked code, this one survives the refusal. The promise that the same code
// works after an upgrade is true only while a join refused for the staff limit leaves the code
// unused.
inline constexpr TextPair storeStaffLimit{
    "Quán đã đủ số nhân viên của gói dịch vụ hiện tại. Báo chủ quán nâng gói rồi quét lại chính mã này — mã của bạn "
    "vẫn còn dùng được.",
    "The restaurant has reached the staff limit of its current plan. Ask the owner to upgrade, then scan the same "
    "code again — your code is still valid."};
inline constexpr TextPair storePlanInactive{"Quán chưa có gói dịch vụ hiệu lực. Báo chủ quán kiểm tra lại gói.",
                                            "The restaurant has no active service plan. Ask the owner to check their "
                                            "subscription."};
// Makes the same promise as storeStaffLimit: being turned away for a missing phone number must not
// use up the code, since the reader is told to add the number and scan the same one again.
inline constexpr TextPair phoneRequiredToJoin{
    "Quán cần số điện thoại của bạn trước khi bạn vào làm. Hãy bổ sung số rồi quét lại mã mời — mã vẫn còn dùng được.",
    "The store needs your phone number before you can join. Add it, then scan the invite code again — the code is "
    "still valid."};
inline constexpr TextPair cannotReachServer{"Không kết nối được máy chủ. Vui lòng kiểm tra mạng và thử lại.",
                                            "Cannot reach the server. Please check your connection and try again."};

// The invite sheet.
inline constexpr TextPair scanToJoin{"Quét mã vào quán", "Scan to join a store"};
inline constexpr TextPair pointTheCamera{"Đưa mã quán cấp vào khung hình.",
                                         "Point the camera at the code your store gave you."};
inline constexpr TextPair orPaste{"Hoặc dán mã", "Or paste the code"};
inline constexpr TextPair pasteHere{"Dán mã mời vào đây", "Paste the invite code here"};
// Worded as a doubt and not as a refusal: by the sheet's own contract, handOver() turns away an
// empty code or a second one, not a code that merely looks odd.
inline constexpr TextPair notAnInvite{"Chuỗi này không giống mã mời — kiểm tra lại xem có dán nhầm không.",
                                      "That does not look like an invite code — check you pasted the right thing."};
inline constexpr TextPair pasteFromClipboard{"Dán từ bộ nhớ", "Paste from clipboard"};
inline constexpr TextPair joinStore{"Vào quán", "Join store"};

// The no-store page.
inline constexpr TextPair noLongerOnStaffTitle{"Bạn không còn là nhân viên của quán này",
                                               "You are no longer on this restaurant's staff"};
// Separates what stays, the account, from what ends, the job and access to that restaurant's
// payslips. It has to agree with what the app really lets a former employee open.
inline constexpr TextPair noLongerOnStaffText{
    "Tài khoản Corvel của bạn vẫn còn — chỉ chỗ làm ở quán đó đã kết thúc, và phiếu lương của quán ấy không mở lại "
    "được trong app nữa. Xin quản lý một mã mời mới để vào lại.",
    "Your Corvel account is still yours — only your job at that restaurant has ended, and that restaurant's payslips "
    "can no longer be opened in the app. Ask a manager for a new invite code to join again."};
inline constexpr TextPair notJoinedTitle{"Bạn chưa vào quán nào", "You have not joined a restaurant yet"};
// First half of a greeting around a name: welcome, the name, then welcomeRest. With the name An it
// reads "Welcome, An. Your account is ready" and so on.
inline constexpr TextPair welcome{"Chào ", "Welcome, "};
// Opens with the full stop that closes the greeting, so it cannot stand without welcome and a name
// before it.
inline constexpr TextPair welcomeRest{
    ". Tài khoản của bạn đã sẵn sàng — xin quản lý một mã mời rồi quét mã để bắt đầu làm việc.",
    ". Your account is ready — ask your manager for an invite code, then scan it to start working."};
// The message of welcomeRest as sentences of their own, for use without a name. A change to one
// wording belongs in the other too.
inline constexpr TextPair accountReady{
    "Tài khoản của bạn đã sẵn sàng. Xin quản lý một mã mời rồi quét mã để bắt đầu làm việc.",
    "Your account is ready. Ask your manager for an invite code, then scan it to start working."};
inline constexpr TextPair scanInviteCode{"Quét mã mời", "Scan invite code"};
// The Vietnamese half says "nút trên", the button above, so this hint has to sit below the scan
// button.
inline constexpr TextPair pasteHint{"Không có camera? Bạn có thể dán mã — nút trên mở sẵn ô để dán.",
                                    "No camera? You can paste the code instead — the button opens a box for it."};
inline constexpr TextPair needHelp{"Cần giúp? Nhắn cho Hỗ trợ Corvel", "Need help? Message Corvel Support"};
// Follows a count directly, as in "3 unread".
inline constexpr TextPair unreadSuffix{" tin chưa đọc", " unread"};
inline constexpr TextPair logout{"Đăng xuất", "Logout"};
inline constexpr TextPair deleteAccount{"Xoá tài khoản Corvel", "Delete your Corvel account"};
// The trailing space is there for the store's name, which completes the sentence.
inline constexpr TextPair youHaveJoined{"Bạn đã vào quán ", "You have joined "};

// My workplaces.
inline constexpr TextPair myWorkplaces{"Chỗ làm của tôi", "My workplaces"};
inline constexpr TextPair noWorkplaceYet{"Bạn chưa vào quán nào. Quét mã mời của quán để bắt đầu.",
                                         "You have not joined a store yet. Scan a store invite code to start."};
inline constexpr TextPair scanToJoinNew{"Quét mã vào quán mới", "Scan a code to join a store"};
inline constexpr TextPair open{"Đang mở", "Open"};
// The workplaces screen puts the store's name after this both for a finished switch and for a
// finished join, so the wording has to suit either.
inline constexpr TextPair switchedTo{"Đã chuyển sang ", "Switched to "};
inline constexpr TextPair retry{"Thử lại", "Retry"};

}  // namespace corvel::join_texts
