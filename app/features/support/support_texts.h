/*
 * Holds the wording of the support screens as compile-time pairs, Vietnamese first and English
 * second. Many entries are fragments that code joins around a number or a name, so their leading
 * and trailing spaces and punctuation belong to the text. A change to one fragment has to keep the
 * joined sentence intact in both languages.
 */
#pragma once
// The texts of support, in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::support_texts {

inline constexpr TextPair contactTitle{"Liên hệ Hỗ trợ Corvel", "Contact Corvel Support"};
// The trailing space separates the label from the hours that follow it.
inline constexpr TextPair contactHours{"Giờ hỗ trợ: ", "Support hours: "};

// The chat's header.
inline constexpr TextPair back{"Quay lại", "Back"};
inline constexpr TextPair title{"Hỗ trợ Corvel", "Corvel Support"};
inline constexpr TextPair refresh{"Làm mới", "Refresh"};
// Adjacent literals are joined without a separator, so a literal that breaks between words must
// carry the space itself, as after "can’t".
inline constexpr TextPair subtitle{
    "Nhắn trực tiếp cho đội hỗ trợ Corvel — về tài khoản, đăng nhập, hay việc quán không giải quyết được.",
    "Message the Corvel support team directly — about your account, signing in, or anything your store can’t "
    "sort out."};

// The sessions: "Session #" + seq + " closed", " (open)".
inline constexpr TextPair sessionPrefix{"Phiên #", "Session #"};
// Starts with a space because supportSessionLabel puts it straight after the number: "Session #" +
// 3 + " closed".
inline constexpr TextPair sessionClosed{" đã kết thúc", " closed"};
inline constexpr TextPair sessionOpen{" (đang mở)", " (open)"};
// The session bar sets this as the dropdown's accessible name.
inline constexpr TextPair sessionPicker{"Phiên hỗ trợ", "Support session"};
inline constexpr TextPair awaitingReply{"Đang chờ Corvel trả lời", "Waiting for a reply from Corvel"};
// The assignee's name is appended directly, which gives "Assigned to: An".
inline constexpr TextPair assignedTo{"Phụ trách: ", "Assigned to: "};

// The banner of a closed session: name + closedBy + N + historyDeleted + D + daysNewSession.
inline constexpr TextPair closedBy{" đã kết thúc phiên hỗ trợ #", " closed support session #"};
// Needs no name in front and ends in "#" like closedBy, so the session number follows either of
// them in the same way.
inline constexpr TextPair supportClosed{"Đội hỗ trợ đã kết thúc phiên #", "Support closed session #"};
// Opens with the full stop that ends the sentence before it: "Support closed session #3" + ". This
// session’s history will be permanently deleted in " + 7 + " days. …".
inline constexpr TextPair historyDeleted{". Lịch sử phiên này sẽ bị xoá hẳn sau ",
                                         ". This session’s history will be permanently deleted in "};
inline constexpr TextPair daysNewSession{" ngày nữa. Nhắn thêm một tin sẽ mở một phiên hỗ trợ MỚI.",
                                         " days. Sending a message opens a NEW support session."};

// The conversation.
inline constexpr TextPair noIdentity{
    "Tài khoản của bạn chưa có hồ sơ danh tính nên chưa nhắn hỗ trợ trong ứng dụng được. Hãy liên hệ Corvel trực "
    "tiếp.",
    "Your account does not have an identity profile yet, so in-app support is not available. Please contact "
    "Corvel directly."};
inline constexpr TextPair retry{"Thử lại", "Retry"};
inline constexpr TextPair loadOlder{"Xem tin cũ hơn", "Load older messages"};
inline constexpr TextPair noMessages{"Chưa có tin nhắn nào. Gửi câu hỏi đầu tiên của bạn.",
                                     "No messages yet. Send your first question."};
inline constexpr TextPair announcement{"Thông báo", "Announcement"};
// The same in both languages, yet still a pair, so it is looked up like every other text.
inline constexpr TextPair defaultSender{"Corvel", "Corvel"};
inline constexpr TextPair you{"Bạn", "You"};

// The bars under a closed session.
inline constexpr TextPair closedSession{
    "Phiên hỗ trợ này đã kết thúc nên không nhắn thêm được. Nếu vẫn cần hỗ trợ, hãy mở một phiên mới.",
    "This support session is closed, so you cannot send more messages. If you still need help, start a new "
    "session."};
inline constexpr TextPair newSession{"Mở phiên hỗ trợ mới", "Start a new support session"};
inline constexpr TextPair viewingPast{"Bạn đang xem lại một phiên hỗ trợ đã kết thúc.",
                                      "You are viewing a closed support session."};
inline constexpr TextPair backToCurrent{"Quay lại phiên hiện tại", "Back to current session"};

// The composer: atMost + 4000 + currently + count + ")."
inline constexpr TextPair composerHint{"Nhập nội dung cần hỗ trợ…", "What do you need help with?"};
inline constexpr TextPair atMost{"Tối đa ", "At most "};
// The bracket opened here is closed by the caller. A count of 4012 reads "At most 4000 characters
// (currently 4012)."
inline constexpr TextPair currently{" ký tự (đang ", " characters (currently "};
inline constexpr TextPair send{"Gửi", "Send"};
inline constexpr TextPair sending{"Đang gửi…", "Sending…"};
inline constexpr TextPair sendFailed{"Không gửi được tin nhắn.", "Could not send the message."};

}  // namespace corvel::support_texts
