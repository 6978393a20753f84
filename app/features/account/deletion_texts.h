/*
 * Holds the wording of two separate flows as compile-time pairs, Vietnamese first and English
 * second: the request that ends one job once an owner approves it, and the deletion of the Corvel
 * account, which nobody approves. A sentence that takes a value at run time is split around it,
 * and the pieces carry their own spaces and punctuation, so they are joined without a separator.
 * Both halves of a pair are string literals, so swapping them still compiles and shows the wrong
 * language. Some facts stand in several texts and have to change together.
 */
#pragma once
// The texts of the deletion request at the store and of the whole-account deletion.

#include "app/core/l10n/app_localizations.h"

namespace corvel::deletion_texts {

inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair retry{"Thử lại", "Retry"};

// The request to the store.
inline constexpr TextPair requestTitle{"Yêu cầu xoá tài khoản", "Request account deletion"};
// The compiler joins neighbouring literals with nothing in between, so the space before a closing
// quote belongs to the sentence; without it "a staffing " and "decision" would run together. The
// title speaks of deleting an account, so this text has to say that only the job ends.
inline constexpr TextPair requestIntro{
    "Yêu cầu này kết thúc chỗ làm của bạn ở quán này, không xoá tài khoản Corvel. Kết thúc chỗ làm là quyết định "
    "nhân sự của quán nên cần chủ quán duyệt. Hãy đọc kỹ phần dưới trước khi gửi.",
    "This request ends your job at this store; it does not delete your Corvel account. Ending a job is a staffing "
    "decision for the store, so the owner must approve it. Please read the points below before sending."};
// Heads the four title and body pairs that follow: job, HR record, business records and payslips.
inline constexpr TextPair infoHeading{"Điều gì xảy ra, và cái gì được giữ lại", "What happens, and what is kept"};
inline constexpr TextPair infoJobTitle{"Chỗ làm tại quán này", "Your job at this store"};
// Two steps with different timing: approval locks the job at once, and the permanent deletion
// comes 90 days later. approvedExplanation gives the same period, so both texts change together.
inline constexpr TextPair infoJobBody{
    "Bị khoá ngay khi chủ quán duyệt, rồi xoá hẳn sau 90 ngày. Tài khoản Corvel của bạn vẫn còn — email và mật khẩu "
    "không bị xoá, bạn vẫn đăng nhập được. Hãy giữ mật khẩu của bạn.",
    "Locked as soon as the owner approves, then permanently deleted after 90 days. Your Corvel account stays — your "
    "email and password are not deleted and you can still sign in. Keep your password."};
inline constexpr TextPair infoHrTitle{"Hồ sơ nhân sự", "HR record"};
inline constexpr TextPair infoHrBody{
    "Hợp đồng, CCCD và thông tin nhân sự do quán quản lý. Yêu cầu này không xoá chúng; muốn sửa hoặc xoá phần này, "
    "hãy hỏi quán.",
    "Your contract, ID document and HR details are managed by the store. This request does not delete them; ask the "
    "store if you want them corrected or removed."};
inline constexpr TextPair infoBooksTitle{"Chứng từ", "Business records"};
// Ties the life of these records to the store, not to the worker's job. staysBody states the same
// rule for the account deletion, so the two must not drift apart.
inline constexpr TextPair infoBooksBody{
    "Phiếu lương, bảng chấm công và đơn bạn đã xử lý là sổ sách của quán. Yêu cầu này không xoá chúng: chúng còn cho "
    "tới khi quán bị xoá, và Corvel không giữ riêng bản nào sau đó.",
    "Payslips, timesheets and orders you handled are the store's books. This request does not delete them: they "
    "remain until the store is deleted, and Corvel keeps no separate copy after that."};
// The capitals mark the one point to act on before sending, since the lock ends access to this
// store's payslips. savePayslipsTitle is its counterpart for the account deletion, where the loss
// is not limited to one store.
inline constexpr TextPair infoPayslipsTitle{"Lưu phiếu lương TRƯỚC khi gửi", "Save your payslips BEFORE sending"};
inline constexpr TextPair infoPayslipsBody{
    "Khi chỗ làm bị khoá, bạn không mở lại phiếu lương của quán này trong app được nữa. Hãy chụp màn hình hoặc in lại "
    "những phiếu bạn cần giữ.",
    "Once your job is locked you can no longer open this store's payslips in the app. Screenshot or print anything "
    "you need to keep."};
// postDeletionRequest takes the reason as a plain QString and has no separate form for a missing
// one.
inline constexpr TextPair reasonLabel{"Lý do (không bắt buộc)", "Reason (optional)"};
inline constexpr TextPair reasonHint{"Cho chủ quán biết vì sao bạn muốn xoá", "Let the owner know why you want to delete"};
inline constexpr TextPair sendRequest{"Gửi yêu cầu", "Send request"};
// DeletionRequestStatusCard covers waiting and approved requests, so the rejected state has these
// four texts of its own.
inline constexpr TextPair rejectedChip{"Bị từ chối", "Rejected"};
inline constexpr TextPair rejectedLine{"Chủ quán đã từ chối yêu cầu này.", "The owner rejected this request."};
inline constexpr TextPair rejectedReason{"Lý do từ chối", "Reason for rejection"};
// A rejection does not bar a new request, whereas one that is still waiting does, as
// alreadyPending tells.
inline constexpr TextPair rejectedClosing{
    "Hãy liên hệ trực tiếp chủ quán nếu bạn vẫn muốn xoá tài khoản. Bạn cũng có thể gửi lại một yêu cầu mới.",
    "Contact the store owner directly if you still want your account deleted. You can also send a new request."};
// Each chip belongs with the explanation of the same state below. Switching one without the other
// would, for example, show "Awaiting approval" above a text saying that the job is locked.
inline constexpr TextPair approvedChip{"Đã duyệt", "Approved"};
inline constexpr TextPair awaitingChip{"Đang chờ duyệt", "Awaiting approval"};
inline constexpr TextPair approvedExplanation{
    "Chủ quán đã duyệt. Chỗ làm của bạn ở quán này bị khoá và sẽ xoá hẳn sau 90 ngày. Tài khoản Corvel của bạn vẫn "
    "còn.",
    "The owner approved this request. Your job at this store is locked and will be permanently deleted after 90 days. "
    "Your Corvel account stays."};
// Sending alone changes nothing about the job; the lock described in approvedExplanation starts
// with the approval.
inline constexpr TextPair awaitingExplanation{
    "Chủ quán chưa quyết. Bạn vẫn làm việc ở quán này bình thường cho tới khi yêu cầu được duyệt.",
    "The owner has not decided yet. You keep working at this store as usual until the request is approved."};
// Has no colon, unlike accountBeingDeleted, because DeletionRequestTimeLine puts ": " between its
// label and the time. With a colon here the line would read "Sent:: 03/02/2026 09:15".
inline constexpr TextPair sentLine{"Đã gửi", "Sent"};
// Needs no wording for a request without a decision, since the time line hides itself while its
// time is empty.
inline constexpr TextPair decidedLine{"Đã quyết", "Decided"};
inline constexpr TextPair withdrawRequest{"Rút lại yêu cầu", "Withdraw request"};
inline constexpr TextPair sendConfirmTitle{"Gửi yêu cầu xoá tài khoản?", "Send account deletion request?"};
// The chance to withdraw ends with the decision, which agrees with a withdraw button that the
// status card offers for a pending request.
inline constexpr TextPair sendConfirmBody{
    "Chủ quán sẽ thấy yêu cầu này. Bạn rút lại được khi chưa có ai duyệt.",
    "The store owner will see this request. You can withdraw it while nobody has decided yet."};
inline constexpr TextPair withdrawConfirmTitle{"Rút lại yêu cầu?", "Withdraw the request?"};
inline constexpr TextPair withdrawConfirmBody{"Yêu cầu sẽ bị huỷ. Bạn gửi lại được bất cứ lúc nào.",
                                              "The request will be cancelled. You can send another one at any time."};
inline constexpr TextPair requestSent{"Đã gửi yêu cầu xoá tài khoản.", "Account deletion request sent."};
inline constexpr TextPair requestWithdrawn{"Đã rút lại yêu cầu.", "Request withdrawn."};
// Breaks off after "email " so that an address can be joined on, and no closing piece follows. The
// button it mentions is worded exactly as accountTitle in both languages, so a change to that
// title has to be made here too.
inline constexpr TextPair noStoreToDecide{
    "Tài khoản của bạn chưa vào quán nào, nên không có chỗ làm nào để kết thúc. Muốn xoá hẳn tài khoản Corvel, hãy "
    "dùng nút Xoá tài khoản Corvel ở màn đầu tiên, hoặc gửi thư tới ",
    "Your account has not joined a store, so there is no job to end. To delete your Corvel account, use the Delete "
    "your Corvel account button on the first screen, or email "};
// A waiting request stands in the way of a second one; withdrawing it opens the way again, as
// withdrawConfirmBody says.
inline constexpr TextPair alreadyPending{"Bạn đã có một yêu cầu đang chờ duyệt.",
                                         "You already have a request waiting for approval."};

// The whole account.
inline constexpr TextPair accountTitle{"Xoá tài khoản Corvel", "Delete your Corvel account"};
inline constexpr TextPair back{"Quay lại", "Back"};
// The workplace count decides which of the texts from endsNoWorkplace to endsAllAfter is true, so
// an old count could misstate what the deletion ends. Hence the advice to reload first.
inline constexpr TextPair staleCount{
    "Số chỗ làm hiện trên màn có thể đã cũ: lượt đọc gần nhất không tới được máy chủ. Hãy tải lại trước khi xoá.",
    "The workplace count shown may be out of date: the last read did not reach the server. Reload before deleting."};
// The opposite of requestIntro on both points: no owner approves this, and no 90 days pass before
// it is final.
inline constexpr TextPair accountIntro{
    "Đây là tài khoản bạn dùng để đăng nhập Corvel. Xoá xong là xoá hẳn: không có bước duyệt, không có thời gian chờ "
    "để đổi ý.",
    "This is the account you sign in to Corvel with. Deleting it is permanent: there is no approval step and no grace "
    "period to change your mind."};
// The colon and the space are part of the text, so the account follows directly. accountUnknown is
// a complete sentence for when there is nothing to append.
inline constexpr TextPair accountBeingDeleted{"Tài khoản sắp bị xoá: ", "Account being deleted: "};
inline constexpr TextPair accountUnknown{
    "Ứng dụng chưa xác định được đây là tài khoản nào. Hãy đăng nhập lại trước khi xoá.",
    "The app cannot confirm which account this is. Sign in again before deleting."};
// The wording depends on the number of workplaces: this text fits 0, the next fits 1, and the
// split pair after it fits 2 or more, where "all" and the plural read correctly.
inline constexpr TextPair endsNoWorkplace{"Bạn chưa vào quán nào, nên việc này không chấm dứt chỗ làm nào.",
                                          "You have not joined a store yet, so this ends no workplaces."};
inline constexpr TextPair endsOneWorkplace{"Việc này chấm dứt 1 chỗ làm của bạn — chỗ duy nhất bạn đang có.",
                                           "This ends your 1 workplace — the only one you have."};
// The number goes between this piece and endsAllAfter: 3 gives "This ends all 3 of your
// workplaces, not just the store you have open." The spaces around the number come from the
// pieces.
inline constexpr TextPair endsAllBefore{"Việc này chấm dứt cả ", "This ends all "};
inline constexpr TextPair endsAllAfter{" chỗ làm của bạn, không riêng quán bạn đang mở.",
                                       " of your workplaces, not just the store you have open."};
inline constexpr TextPair goesTitle{"Cái gì mất", "What goes"};
// Separates two fates of the same data: the sign-in email goes immediately, while its copies in
// the stores' HR records last as long as each store. Cutting the second half would promise more
// than is deleted.
inline constexpr TextPair goesBody{
    "Email và mật khẩu đăng nhập của bạn bị xoá ngay, cùng liên kết đăng nhập Google hoặc Apple nếu có; sau đó bạn "
    "không đăng nhập lại được bằng tài khoản này. Bản sao email, số điện thoại trong hồ sơ nhân sự của từng quán vẫn "
    "còn cho tới khi quán ấy bị xoá.",
    "Your sign-in email and password are deleted immediately, together with any Google or Apple sign-in link; after "
    "that you cannot sign in with this account. Copies of your email and phone number in each store's HR records "
    "remain until that store is deleted."};
inline constexpr TextPair staysTitle{"Chứng từ của quán giữ nguyên", "Store records stay"};
// Adds to the rule of infoBooksBody what becomes of the name: it remains as text fixed at each
// transaction and no longer follows an account.
inline constexpr TextPair staysBody{
    "Đơn bạn đã xử lý, bảng chấm công và phiếu lương là sổ sách của quán: chúng còn cho tới khi quán bị xoá, với tên "
    "bạn chỉ còn là ảnh chụp tại thời điểm giao dịch.",
    "Orders you handled, timesheets and payslips are the store's books: they remain until the store is deleted, with "
    "your name kept only as a snapshot from the time of each transaction."};
inline constexpr TextPair savePayslipsTitle{"Lưu phiếu lương TRƯỚC khi xoá", "Save your payslips BEFORE deleting"};
inline constexpr TextPair savePayslipsBody{
    "Xoá xong là bạn không mở lại phiếu lương trong app được nữa. Hãy chụp màn hình hoặc in lại những phiếu bạn cần "
    "giữ.",
    "Once deleted you can no longer open payslips in the app. Screenshot or print the ones you need to keep."};
inline constexpr TextPair undoTitle{"Không hoàn tác được", "Cannot be undone"};
// Both ways back lead to a new account. Neither restores the deleted one, which keeps this in line
// with accountIntro.
inline constexpr TextPair undoBody{
    "Không ai duyệt và không có hạn nào để đổi ý. Muốn quay lại Corvel thì cần một tài khoản mới: tự đăng ký rồi xin "
    "lại mã mời, hoặc để chủ quán tạo cho bạn khi thêm hồ sơ nhân viên.",
    "No one approves this and there is no window to change your mind. Coming back needs a new account: register "
    "again and ask for a new invite code, or have a store owner create one for you when adding your staff profile."};
// Being signed in does not count as proof here; the person confirms again, for instance by
// password or Google, before the deletion.
inline constexpr TextPair confirmItsYou{"Xác nhận đó là bạn", "Confirm it is you"};
inline constexpr TextPair confirmWhy{
    "Corvel hỏi lại một lần nữa, để người mượn được máy của bạn không xoá được tài khoản.",
    "Corvel asks once more, so someone who borrows your device cannot delete your account."};
// Three texts tell apart why a confirmation method fails: this one when the app cannot do it,
// methodNotAllowed when the account does not have it, and providerDisabled when the server has
// paused it.
inline constexpr TextPair noMethodTitle{"Chưa xác nhận được ở phiên bản này", "Cannot confirm in this version"};
inline constexpr TextPair noMethodBody{
    "Máy chủ đòi một cách xác nhận mà bản app này chưa làm được. Hãy cập nhật app rồi thử lại.",
    "The server asks for a confirmation method this app version cannot do. Please update the app and try again."};
inline constexpr TextPair password{"Mật khẩu", "Password"};
inline constexpr TextPair passwordHint{"Mật khẩu bạn đang dùng", "The password you use now"};
inline constexpr TextPair noIdentityTitle{"Chưa xoá được trong app", "Cannot delete in the app yet"};
// An address goes between this piece and noIdentityAfter. The Vietnamese half ends in "tới " and
// the English half in "Email ", so both languages take the value at the same point; a rewording
// has to keep that.
inline constexpr TextPair noIdentityBefore{
    "Tài khoản này chưa được nối với danh tính Corvel (dữ liệu cũ), nên chưa xoá được ngay trong app. Hãy gửi thư "
    "tới ",
    "This account is not yet linked to a Corvel identity (older data), so it cannot be deleted in the app. Email "};
inline constexpr TextPair noIdentityAfter{" từ chính email đăng nhập — chúng tôi xử lý trực tiếp.",
                                          " from your sign-in address and we will handle it directly."};
inline constexpr TextPair goToRequest{"Mở màn yêu cầu xoá", "Open the deletion request screen"};
inline constexpr TextPair connectionFailed{
    "Không kết nối được máy chủ. Vui lòng kiểm tra mạng và thử lại.",
    "Cannot reach the server. Please check your connection and try again."};
inline constexpr TextPair deleteConfirmTitle{"Xoá hẳn tài khoản Corvel?", "Permanently delete your Corvel account?"};
// Repeats the split by count from endsNoWorkplace in the final question: this text for 0, the next
// for 1, the pieces for more, so that 4 gives "Ends all 4 of your workplaces and permanently
// deletes your login." The page and the question must choose by the same limits or they contradict
// each other.
inline constexpr TextPair deleteNoWorkplace{
    "Tài khoản đăng nhập của bạn sẽ bị xoá hẳn. Không ai duyệt, không hoàn tác được.",
    "Your login will be permanently deleted. No one approves it and it cannot be undone."};
inline constexpr TextPair deleteOneWorkplace{
    "Chấm dứt 1 chỗ làm và xoá hẳn tài khoản đăng nhập của bạn. Không ai duyệt, không hoàn tác được.",
    "Ends your 1 workplace and permanently deletes your login. No one approves it and it cannot be undone."};
inline constexpr TextPair deleteAllBefore{"Chấm dứt cả ", "Ends all "};
inline constexpr TextPair deleteAllAfter{
    " chỗ làm và xoá hẳn tài khoản đăng nhập của bạn. Không ai duyệt, không hoàn tác được.",
    " of your workplaces and permanently deletes your login. No one approves it and it cannot be undone."};
inline constexpr TextPair deletePermanently{"Xoá hẳn", "Delete permanently"};
// Stops before the name of the place where the store is handled. That name has to read well after
// both "trong " and "in the ".
inline constexpr TextPair ownerMustHandleStore{
    "Bạn đang là chủ quán duy nhất của một quán còn hoạt động, nên chưa xoá tài khoản Corvel được. Hãy xử lý quán đó "
    "trước trong ",
    "You are the only owner of a store that is still active, so your Corvel account cannot be deleted yet. Deal with "
    "that store first, in the "};
inline constexpr TextPair methodNotAllowed{"Cách xác nhận này không dùng được cho tài khoản của bạn.",
                                           "That confirmation method is not available for your account."};
inline constexpr TextPair providerDisabled{"Cách xác nhận này đang tạm ngưng trên máy chủ. Hãy dùng cách còn lại.",
                                           "That confirmation method is paused on the server. Please use the other one."};
inline constexpr TextPair accountDeleted{"Đã xoá tài khoản Corvel của bạn.", "Your Corvel account has been deleted."};
// Kept apart from wrongPassword because the remedy differs: an expired session needs a new
// sign-in, and retyping the password does not help.
inline constexpr TextPair sessionExpired{"Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.",
                                         "Your session has expired. Please sign in again."};
inline constexpr TextPair wrongPassword{"Mật khẩu chưa đúng. Kiểm tra lại rồi thử lại.",
                                        "That password is not correct. Check it and try again."};
// Needs no address, whereas the googlePicked pieces below tell the same mismatch with both
// addresses named.
inline constexpr TextPair identityMismatch{"Tài khoản Google bạn vừa chọn không phải tài khoản này.",
                                           "The Google account you just chose is not this account."};
// Names no cause, so it also holds where neither wrongPassword nor identityMismatch describes the
// refusal.
inline constexpr TextPair notConfirmed{"Không xác nhận được. Kiểm tra lại rồi thử lại.",
                                       "Could not confirm. Check and try again."};
// Three pieces take three values in a fixed order: the picked account, the sign-in email, and the
// sign-in email again. Joined, they read "You picked the Google account A, which is not your
// sign-in email B. Press the Google button again and pick B". Exchanging A and B would send the
// person back to the wrong account.
inline constexpr TextPair googlePicked{"Bạn vừa chọn tài khoản Google ", "You picked the Google account "};
inline constexpr TextPair googleNotSignIn{", khác email đăng nhập ", ", which is not your sign-in email "};
inline constexpr TextPair googlePickAgain{". Bấm lại nút Google và chọn đúng tài khoản ",
                                          ". Press the Google button again and pick "};
// Here Google came back without a token, while googleIncomplete covers a verification that did not
// finish. Both name the password as the way out.
inline constexpr TextPair googleNoToken{
    "Google không gửi về mã xác minh. Thử lại; nếu vẫn lỗi, dùng mật khẩu.",
    "Google did not send back a verification token. Try again; if it keeps failing, use your password."};
inline constexpr TextPair googleIncomplete{"Xác minh bằng Google chưa xong. Thử lại, hoặc dùng mật khẩu.",
                                           "Google verification didn't complete. Try again, or use your password."};

}  // namespace corvel::deletion_texts
