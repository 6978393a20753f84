/*
 * Holds the wording and the rules for server failures as constexpr data. serverErrorMessage looks
 * up a reply's code in codeTexts, and the row's rule decides which of its fields are read. The
 * single texts below the table serve replies that no row answers, and also the rules that work out
 * a wait or a reopening time. Each pair puts Vietnamese first and English second. Callers fill the
 * markers with QString::arg, so both languages of a text need the same markers.
 */
#pragma once
// The texts of server errors: the table of error codes and the messages of errorMessage's other
// rules, each in Vietnamese and English. "%1" marks where a value goes.

#include "app/core/l10n/app_localizations.h"

namespace corvel::errors::texts {

// How a code's message is made.
enum class CodeRule {
  // The default, so a row with just a code and a text is complete. No value is put in, and a "%1"
  // in such a text would be shown as it stands.
  plain,            // the row's text
  // Needs amountKey and withAmount besides the text. If positiveAmountField finds 50000 under
  // "unpaid_amount", withAmount is used with formatMoney(50000) in place of "%1"; if it finds
  // nothing, the row's text is shown, so that text must make sense without a number.
  amount,           // the text with the amount of amountKey when the reply has one, else the row's text
  // The row's own text is not read and may be null. What retryAfterSeconds gives decides the
  // message: no value or 0 leads to tooManyWaitAMoment, while 1 or more leads to tooManyWaitFor
  // with the duration.
  tooManyAttempts,  // tooManyAttemptsMessage when it gives one, else tooManyWaitAMoment
  // The row's own text is not read here either. The row was found by the same code that
  // orderingPausedMessage checks, so that function has a message to give, with or without a
  // reopening time.
  orderingPaused,   // orderingPausedMessage of the reply body
};

// One row of the table. Rows are written as plain brace lists, so the order of the fields is part
// of the format: moving one would shift the values of the rows that fill it. The last three have
// defaults, which lets a simple row stop after its text. The pointers refer to string literals, so
// a row owns nothing and needs no cleanup.
struct CodeText {
  // Compared byte for byte with the UTF-8 form of the reply's code. Case and stray spaces count,
  // so "busy" does not find the row for "BUSY".
  const char* code;
  // Must be filled for plain and amount rows, since both can show it. Rows whose rule builds the
  // message elsewhere hold a pair of null pointers, so code that walks the table must look at the
  // rule before it uses this field.
  TextPair text;
  // Decides which of the other fields matter. A new value also needs its own case in the switch of
  // serverErrorMessage; without one, the code gives no table message and errorMessage moves on to
  // its later checks.
  CodeRule rule = CodeRule::plain;
  // The name of the reply field that holds the amount, such as "remaining_amount". It is read only
  // under CodeRule::amount and stays null on the other rows.
  const char* amountKey = nullptr;
  // Used only once an amount has been found, so its marker is filled whenever it is shown. The
  // null default is for rows with another rule; an amount row has to supply both languages.
  TextPair withAmount = {nullptr, nullptr};  // "%1": the amount as formatMoney writes it
};

// codeRow walks this from the top and stops at the first match, so a repeated code would leave the
// later row unreachable; otherwise the order has no effect. A match outranks errorMessage's later
// checks: a 413 reply with IMAGE_TOO_LARGE shows the 5 MB text, not payloadTooLarge. Adding a row
// therefore changes more than wording. A row for FORBIDDEN, for example, would answer before the
// status checks, while today bodyMessage handles that code after them.
inline constexpr CodeText codeTexts[] = {
    {"INVALID_CREDENTIALS", {"Email hoặc mật khẩu không đúng.", "Invalid email or password."}},
    {"ACCOUNT_DISABLED",
     {"Quán đang tạm khoá đăng nhập của bạn ở chỗ làm này. Hãy liên hệ quản lý của quán.",
      "Your store has paused your sign-in at this workplace. Please contact your store manager."}},
    {"ACCOUNT_LOCKED",
     {"Tài khoản của bạn đang bị Corvel tạm khoá. Liên hệ hỗ trợ Corvel để được giúp.",
      "Your account has been temporarily locked by Corvel. Contact Corvel Support for help."}},
    {"NO_IDENTITY",
     {"Tài khoản của bạn chưa có hồ sơ danh tính trên Corvel nên chưa làm được việc này. Hãy liên hệ Corvel qua email "
      "hoặc điện thoại để được giúp.",
      "Your account does not have an identity profile on Corvel yet, so this cannot be done. Please contact Corvel by "
      "email or phone for help."}},
    {"STORE_SUSPENDED",
     {"Quán đang tạm ngưng hoạt động nên chưa đăng nhập được.",
      "This store is suspended, so you cannot sign in right now."}},
    {"SESSION_EXPIRED",
     {"Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.", "Your session has expired. Please sign in again."}},
    {"BIOMETRIC_KEY_INVALID",
     {"Đăng nhập bằng vân tay đã hết hiệu lực. Vui lòng đăng nhập bằng mật khẩu rồi bật lại.",
      "Fingerprint sign-in has expired. Please sign in with your password, then turn it on again."}},
    {"BIOMETRIC_NOT_ALLOWED",
     {"Vai trò của tài khoản này không được dùng đăng nhập bằng vân tay sau khi đăng xuất. Mở khoá bằng vân tay trên "
      "máy này vẫn dùng được.",
      "This account role cannot use fingerprint sign-in after signing out. Unlocking with your fingerprint on this "
      "device still works."}},
    {"STAFF_PROFILE_NOT_FOUND",
     {"Tài khoản của bạn chưa được nối với hồ sơ nhân viên nào. Đăng nhập lại sẽ không đổi được điều này — hãy nhờ "
      "quản lý nối hồ sơ cho bạn.",
      "Your account is not linked to any employee record. Signing in again will not change that — ask your manager to "
      "link your record."}},
    {"GOOGLE_NOT_CONFIGURED",
     {"Cách đăng nhập này hiện chưa dùng được. Hãy đăng nhập bằng email và mật khẩu.",
      "This sign-in method is not available right now. Please sign in with your email and password."}},
    {"APPLE_NOT_CONFIGURED",
     {"Cách đăng nhập này hiện chưa dùng được. Hãy đăng nhập bằng email và mật khẩu.",
      "This sign-in method is not available right now. Please sign in with your email and password."}},
    {"OAUTH_PROVIDER_UNSUPPORTED",
     {"Cách đăng nhập này hiện chưa dùng được. Hãy đăng nhập bằng email và mật khẩu.",
      "This sign-in method is not available right now. Please sign in with your email and password."}},
    {"GOOGLE_NOT_LINKED",
     {"Email Google này chưa có tài khoản Corvel. Hãy tạo tài khoản bằng Google ở màn Đăng ký, hoặc đăng nhập bằng "
      "email và mật khẩu.",
      "This Google email has no Corvel account yet. Create one with Google on the sign-up screen, or sign in with your "
      "email and password."}},
    {"GOOGLE_TOKEN_INVALID",
     {"Không xác minh được tài khoản Google. Hãy thử lại, hoặc đăng nhập bằng mật khẩu.",
      "We could not verify your Google account. Try again, or sign in with your password."}},
    {"APPLE_TOKEN_INVALID",
     {"Không xác minh được tài khoản Apple. Hãy thử lại, hoặc đăng nhập bằng mật khẩu.",
      "We could not verify your Apple account. Try again, or sign in with your password."}},
    {"APPLE_NOT_LINKED",
     {"Tài khoản Apple này chưa có tài khoản Corvel. Hãy tạo tài khoản bằng Apple ở màn Đăng ký, hoặc đăng nhập bằng "
      "email và mật khẩu.",
      "This Apple account has no Corvel account yet. Create one with Apple on the sign-up screen, or sign in with your "
      "email and password."}},
    {"APPLE_EMAIL_HIDDEN",
     {"Tài khoản Apple này ẩn email và chưa gắn với tài khoản Corvel nào. Nếu bạn chưa có tài khoản, hãy tạo tài khoản "
      "bằng Apple ở màn Đăng ký.",
      "This Apple account hides its email and is not linked to any Corvel account. If you do not have an account yet, "
      "create one with Apple on the sign-up screen."}},
    {"APPLE_NO_EMAIL",
     {"Apple không gửi địa chỉ email nào cho Corvel ở lần này, nên chưa nhận ra hay tạo được tài khoản. Hãy dùng email "
      "và mật khẩu để đăng nhập hoặc đăng ký.",
      "Apple did not share any email address with Corvel this time, so we cannot find or create your account. Please "
      "use your email and password to sign in or sign up."}},
    {"TERMS_NOT_ACCEPTED",
     {"Hãy tích cả hai ô đồng ý — Điều khoản sử dụng và Chính sách bảo mật — để tiếp tục.",
      "Tick both boxes — Terms of Service and Privacy Policy — to continue."}},
    {"TERMS_ACCEPTANCE_REQUIRED",
     {"Bạn cần đồng ý Điều khoản sử dụng và Chính sách bảo mật trước khi dùng chức năng này.",
      "You need to accept the Terms of Service and Privacy Policy before using this feature."}},
    {"OAUTH_TICKET_INVALID",
     {"Phiên đăng ký đã hết hạn. Hãy bấm lại nút Google hoặc Apple.",
      "Your sign-up session has expired. Press the Google or Apple button again."}},
    {"OAUTH_ACCOUNT_EXISTS",
     {"Email này đã có tài khoản Corvel. Hãy đăng nhập thay vì tạo tài khoản mới.",
      "This email already has a Corvel account. Please sign in instead of creating a new one."}},
    {"OAUTH_EMAIL_NOT_ALLOWED",
     {"Không đổi được email cho cách đăng ký này. Hãy bấm lại nút Google hoặc Apple.",
      "The email cannot be changed for this sign-up method. Press the Google or Apple button again."}},
    {"REGISTER_PHONE_REQUIRED", {"Nhập số điện thoại của bạn", "Enter your phone number"}},
    {"EMAIL_REQUIRED", {"Vui lòng nhập email", "Email is required"}},
    {"PASSWORD_REQUIRED", {"Vui lòng nhập mật khẩu", "Password is required"}},
    {"PASSWORD_TOO_WEAK", {"Mật khẩu phải có ít nhất 8 ký tự", "Password must be at least 8 characters"}},
    {"PASSWORD_TOO_SHORT", {"Mật khẩu phải có ít nhất 8 ký tự", "Password must be at least 8 characters"}},
    {"PASSWORD_TOO_COMMON",
     {"Mật khẩu này quá phổ biến, dễ bị đoán — hãy chọn mật khẩu khác.",
      "This password is too common and easy to guess — choose another."}},
    {"PASSWORD_TOO_LONG",
     {"Mật khẩu quá dài — hãy dùng mật khẩu ngắn hơn.", "Password is too long — use a shorter one."}},
    {"CURRENT_PASSWORD_REQUIRED",
     {"Nhập mật khẩu hiện tại (mật khẩu bạn vừa dùng để đăng nhập), hoặc xác minh bằng Google/Apple.",
      "Enter your current password (the one you just signed in with), or verify with Google/Apple."}},
    {"TOO_MANY_ATTEMPTS",
     {"Bạn đã thử quá nhiều lần. Vui lòng đợi một lát rồi thử lại.",
      "Too many attempts. Please wait a moment and try again."}},
    {"WRONG_PASSWORD", {"Mật khẩu hiện tại không đúng.", "Your current password is incorrect."}},
    {"PASSWORD_UNCHANGED",
     {"Mật khẩu mới phải khác mật khẩu hiện tại.", "Your new password must differ from the current one."}},
    {"RESET_CODE_INVALID",
     {"Mã đặt lại không đúng. Hãy kiểm tra lại thư.", "That reset code is not correct. Please check the email again."}},
    {"RESET_CODE_EXPIRED",
     {"Mã đặt lại đã hết hạn. Hãy yêu cầu mã mới.", "That reset code has expired. Please request a new one."}},
    {"EMAIL_INVALID", {"Email không hợp lệ.", "That email address is not valid."}},
    {"VERIFY_CODE_INVALID",
     {"Mã xác minh không đúng. Hãy kiểm tra lại thư.",
      "That verification code is not correct. Please check the email again."}},
    {"VERIFY_CODE_EXPIRED",
     {"Mã xác minh đã hết hạn. Hãy bấm Gửi lại mã.", "That verification code has expired. Please tap Resend code."}},
    {"STAFF_NOT_FOUND",
     {"Không tìm thấy tài khoản của bạn. Hãy đăng nhập lại.", "We could not find your account. Please sign in again."}},
    {"ACCOUNT_HAS_NO_STORE",
     {"Tài khoản của bạn chưa thuộc quán nào. Hãy xin quản lý một mã mời rồi quét mã để vào quán.",
      "Your account does not belong to any store yet. Ask your manager for an invite code, then scan it to join."}},
    {"PAYMENT_NOT_FOUND",
     {"Không tìm thấy khoản thanh toán này. Hãy làm mới màn hình.",
      "This payment no longer exists. Please refresh the screen."}},
    {"PAYMENT_NOT_PAID",
     {"Khoản này chưa được thanh toán nên không có gì để hoàn.",
      "This payment has not been collected, so there is nothing to refund."}},
    {"REFUND_AMOUNT_INVALID", {"Số tiền hoàn phải lớn hơn 0.", "The refund amount must be greater than 0."}},
    {"REFUND_EXCEEDS_PAYMENT",
     {"Số tiền hoàn không được vượt quá số khách đã trả.", "The refund cannot be more than the customer paid."}},
    {"REFUND_EXCEEDS_REMAINING",
     {"Khoản này đã hoàn một phần nên số vừa nhập vượt phần còn lại.",
      "This payment was partly refunded already, so that amount is more than what is left."},
     CodeRule::amount,
     "remaining_amount",
     {"Khoản này đã hoàn một phần — chỉ còn hoàn được tối đa %1.",
      "This payment was partly refunded already — at most %1 can still be refunded."}},
    {"CANCEL_REASON_REQUIRED", {"Hãy nhập lý do huỷ đơn.", "Please enter a reason for cancelling."}},
    {"CANCEL_REASON_TOO_LONG",
     {"Lý do huỷ dài quá. Hãy viết ngắn lại.", "That reason is too long. Please shorten it."}},
    {"CANCEL_REASON_CODE_INVALID",
     {"Lý do huỷ không nằm trong danh sách. Hãy chọn lại một lý do.",
      "That reason is not on the list. Please pick another one."}},
    {"ORDER_NOT_FOUND",
     {"Không tìm thấy đơn này. Hãy làm mới màn hình.", "This order no longer exists. Please refresh the screen."}},
    {"ORDER_ALREADY_COMPLETED",
     {"Đơn đã phục vụ xong nên không huỷ được nữa. Bấm lại cũng không đổi được — nếu cần chỉnh, hỏi quản lý.",
      "This order has already been served, so it can no longer be cancelled. Tapping again will not change that — ask "
      "your manager if it needs fixing."}},
    {"ORDER_ALREADY_CANCELLED",
     {"Đơn này vừa được người khác huỷ rồi. Hãy làm mới màn hình.",
      "Someone else has just cancelled this order. Please refresh the screen."}},
    {"ORDER_ALREADY_PAID",
     {"Đơn đã thanh toán nên không huỷ được. Dùng chức năng Hoàn tiền nếu cần trả lại khách.",
      "This order is already paid, so it cannot be cancelled. Use Refund if the customer needs the money back."}},
    {"ORDER_KEY_CONFLICT",
     {"Giỏ đã đổi so với lần gửi trước. Kiểm tra danh sách đơn xem lần trước đã vào chưa, rồi gửi lại nếu vẫn cần.",
      "The cart changed since the last attempt. Check the order list to see whether the earlier attempt went through, "
      "then send again if needed."}},
    {"PLAN_INACTIVE",
     {"Quán chưa kích hoạt gói dịch vụ nên phần này đang tạm khoá. Chủ quán là người kích hoạt được.",
      "This store has no active plan, so this part is locked. Only the store owner can activate one."}},
    {"PLAN_LIMIT",
     {"Gói dịch vụ của quán đã tới giới hạn cho phần này. Chủ quán là người nâng gói được.",
      "The store's plan has reached its limit for this part. Only the store owner can upgrade it."}},
    {"ATTENDANCE_SELF_REVIEW",
     {"Ca này là của chính bạn. Hãy nhờ chủ quán hoặc một quản lý khác duyệt giúp.",
      "This is your own shift. Please ask the owner or another manager to approve it."}},
    {"ATTENDANCE_NOT_CLOCKED_IN",
     {"Bạn đang không trong ca nào — có thể ca đã kết thúc ở một thiết bị khác, hoặc hệ thống đã tự đóng ca. Hãy xem "
      "lại bảng công của bạn.",
      "You are not clocked in — the shift may have ended on another device, or the system closed it for you. Check "
      "your timesheet."}},
    {"TABLE_CHARGE_UNPAID",
     {"Chưa thu tiền bàn — phải thu trước khi đóng bàn.",
      "Table charge not collected — collect it before closing the table."},
     CodeRule::amount,
     "unpaid_amount",
     {"Còn %1 tiền bàn chưa thu. Hãy thu nốt rồi bấm đóng bàn lại.",
      "%1 of table charge is still unpaid. Collect it, then close the table again."}},
    {"SESSION_UNPAID_ORDERS",
     {"Còn tiền món chưa thu — phải thu trước khi đóng bàn.",
      "Some orders are still unpaid — collect them before closing the table."},
     CodeRule::amount,
     "unpaid_amount",
     {"Còn %1 tiền món chưa thu. Hãy thu nốt rồi bấm đóng bàn lại.",
      "%1 of orders is still unpaid. Collect it, then close the table again."}},
    {"PHONE_REQUIRED", {"Nhập số điện thoại của bạn", "Enter your phone number"}},
    {"NO_STORE_SCOPE",
     {"Có lỗi từ phía hệ thống. Bạn không làm gì sai — hãy báo giúp chúng tôi.",
      "Something went wrong on our side. You did nothing wrong — please let us know."}},
    {"RESEND_TOO_SOON", {nullptr, nullptr}, CodeRule::tooManyAttempts},
    {"INVALID_BODY",
     {"Yêu cầu gửi lên không hợp lệ. Hãy thử lại; nếu vẫn vậy, báo giúp chúng tôi.",
      "The request was not valid. Please try again; if it keeps happening, let us know."}},
    {"RATE_LIMITED", {nullptr, nullptr}, CodeRule::tooManyAttempts},
    {"BUSY",
     {"Hệ thống đang bận vì nhiều người cùng gửi đơn. Bấm gửi lại ngay là được — đơn chưa bị ghi.",
      "The system is busy because several orders came in at once. Send again right away — nothing was saved yet."}},
    {"ORDERING_PAUSED", {nullptr, nullptr}, CodeRule::orderingPaused},
    {"SESSION_NOT_FOUND",
     {"Không tìm thấy phiên bàn này — có thể đồng nghiệp vừa đóng bàn. Quay lại danh sách bàn để xem trạng thái mới "
      "nhất.",
      "This table session no longer exists — a colleague may have just closed it. Go back to the table list to see the "
      "current state."}},
    {"SESSION_CLOSED",
     {"Bàn này đã được đóng. Nếu khách vẫn đang ngồi, hãy mở phiên mới cho bàn.",
      "This table has been closed. If guests are still seated, open a new session for the table."}},
    {"SESSION_REVOKED",
     {"Phiên đăng nhập đã kết thúc — có thể do bạn vừa đăng xuất khỏi mọi thiết bị, hoặc vì lý do an toàn. Hãy đăng "
      "nhập lại; nếu không phải do bạn, hãy đổi mật khẩu.",
      "Your session has ended — possibly because you signed out of all devices, or for security reasons. Please sign "
      "in again; if this wasn't you, change your password."}},
    {"IMAGE_TOO_LARGE", {"Ảnh quá lớn (tối đa 5 MB).", "Image is too large (max 5 MB)."}},
    {"IMAGE_NOT_SUPPORTED",
     {"Tệp không phải ảnh JPG, PNG, GIF hoặc WebP.", "That file isn't a JPG, PNG, GIF or WebP image."}},
    {"IMAGE_STORAGE_OFF",
     {"Máy chủ chưa bật kho ảnh — báo quản trị.", "Image storage isn't enabled on the server yet — contact support."}},
    {"IMAGE_NOT_FROM_APP",
     {"Ảnh phải được tải lên qua ứng dụng — vui lòng tải lại ảnh.",
      "Images must be uploaded through the app — please upload the image again."}},
};

// Shown when isRequestIdReuseError accepts the body and no table row has claimed its code first.
// The wording has to keep the doubt about the earlier attempt: it may already be saved, so a plain
// "try again" could lead the user to enter the same thing twice.
inline constexpr TextPair requestIdReused{
    "Nội dung đã đổi so với lần gửi trước, và lần gửi trước có thể đã được ghi. Kiểm tra lại rồi bấm gửi lần nữa nếu "
    "vẫn cần.",
    "The content changed since the last attempt, and that attempt may already have been saved. Check first, then send "
    "again if you still need to."};
// Used for a wait below one second, and for a tooManyAttempts row whose reply gives no wait at
// all. The TOO_MANY_ATTEMPTS row carries the same words in its own copy, so a change of wording
// has to be made in both places.
inline constexpr TextPair tooManyWaitAMoment{"Bạn đã thử quá nhiều lần. Vui lòng đợi một lát rồi thử lại.",
                                             "Too many attempts. Please wait a moment and try again."};
// "%1": the wait in words (waitDurationText).
inline constexpr TextPair tooManyWaitFor{"Bạn đã thử quá nhiều lần. Vui lòng đợi %1 rồi thử lại.",
                                         "Too many attempts. Please wait %1 and try again."};
// For status 413 when the code has no row. The status alone tells no limit, so the text names
// none.
inline constexpr TextPair payloadTooLarge{"Dữ liệu gửi lên quá lớn — hãy rút gọn rồi thử lại.",
                                          "The data sent is too large — shorten it and try again."};
// For status 401 when neither a table row nor an earlier check has answered. The SESSION_EXPIRED
// row repeats these words, so the two should change together.
inline constexpr TextPair sessionExpired{"Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.",
                                         "Your session has expired. Please sign in again."};
// For status 500 and above, 503 included. A code with a row still comes first: a 503 with BUSY
// tells the user to send again right away, where this text would tell them to wait.
inline constexpr TextPair serverTrouble{"Máy chủ đang gặp sự cố. Vui lòng thử lại sau.",
                                        "The server is having issues. Please try again shortly."};
// Both the text for real connection failures and the last resort. It also answers errors that are
// not HTTP errors, a null exception pointer, and a reply with nothing fit to show, such as a 404
// whose message is blank. It is returned as it stands, so it can hold no marker.
inline constexpr TextPair cannotReachServer{"Không kết nối được máy chủ. Vui lòng kiểm tra mạng và thử lại.",
                                            "Cannot reach the server. Please check your connection and try again."};
// Picked by bodyMessage, not by a row, and so reached only after the status checks. A 403 with
// PASSWORD_CHANGE_REQUIRED shows it, while a 401 with the same code gets sessionExpired.
inline constexpr TextPair passwordChangeRequired{
    "Vì an toàn, bạn cần đặt mật khẩu mới của riêng mình trước khi tiếp tục.",
    "For your security, set a new password of your own before continuing."};
// Chosen by the code FORBIDDEN, not by status 403. A 403 with a code unknown to the table shows
// the body's message if that is readable, else cannotReachServer.
inline constexpr TextPair forbidden{
    "Tài khoản của bạn không có quyền dùng chức năng này. Hỏi quản lý nếu bạn cần quyền đó.",
    "Your account does not have permission for this. Ask your manager if you need that access."};
// Used when "reopen_at" is missing, is not a string or cannot be parsed as a date-time. It says
// that the order was not created and that the selected items should be kept, because the user has
// to send them again later. orderingPausedUntil says the same with a time, so the two should stay
// in step.
inline constexpr TextPair orderingPaused{
    "Hệ thống đang tạm ngưng nhận đơn mới nên đơn này CHƯA được tạo. Giữ món đã chọn và gửi lại khi hệ thống mở; thanh "
    "toán và gọi nhân viên vẫn chạy.",
    "New orders are paused system-wide, so this order was NOT created. Keep the selected items and send again once "
    "ordering reopens; payments and staff calls keep working."};
// "%1": the reopening time as "HH:mm dd/MM".
inline constexpr TextPair orderingPausedUntil{
    "Hệ thống đang tạm ngưng nhận đơn mới nên đơn này CHƯA được tạo. Dự kiến mở lại lúc %1 — giữ món đã chọn và gửi "
    "lại khi đó; thanh toán và gọi nhân viên vẫn chạy.",
    "New orders are paused system-wide, so this order was NOT created. Expected to reopen at %1 — keep the selected "
    "items and send again then; payments and staff calls keep working."};

// Wait durations; "%1", "%2": whole numbers.
inline constexpr TextPair seconds{"%1 giây", "%1 s"};
// Has room for the minutes alone, so 5 reads "5 min". A wait with seconds left over needs
// minutesSeconds to show them.
inline constexpr TextPair minutes{"%1 phút", "%1 min"};
// "%1" is the minutes and "%2" the seconds in both languages. A wait of 90 seconds splits into 1
// and 30 and reads "1 min 30 s". QString::arg fills the lowest marker first, so chained calls have
// to pass the minutes before the seconds.
inline constexpr TextPair minutesSeconds{"%1 phút %2 giây", "%1 min %2 s"};
// For a count of hours with no minutes beside it: 2 reads "2 h". The short unit has no plural, so
// one text fits any number.
inline constexpr TextPair hours{"%1 giờ", "%1 h"};
// A wait of 3900 seconds is 1 hour with 300 seconds over, which is 5 minutes, and reads "1 h 5
// min". There is no marker for seconds, so at 3930 the last 30 have no place in the text.
inline constexpr TextPair hoursMinutes{"%1 giờ %2 phút", "%1 h %2 min"};

}  // namespace corvel::errors::texts
