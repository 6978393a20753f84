/*
 * Holds user-visible wording as compile-time pairs, Vietnamese first and English second; callers
 * pass a pair to AppLocalizations::text() to get the string to show. Some pairs are fragments: a
 * prefix ends in a space or an open bracket, a suffix begins with a space, and the caller adds the
 * name, number or closing bracket. Trimming those ends would run words together on screen.
 */
#pragma once
// The texts of the assigned tasks and of the requests to the manager, in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::requests_texts {

// The assigned-tasks page.
inline constexpr TextPair tasksTitle{"Việc được giao", "Assigned tasks"};
inline constexpr TextPair tasksIntro{"Việc chủ quán / quản lý giao cho bạn, cho ca của bạn hoặc vị trí của bạn.",
                                     "Tasks the owner / manager gave to you, your shift or your position."};
// The bracket stays open in both of these labels: the count and the closing bracket have to be
// added, so 3 gives "To take (3)". tabDone is complete as it stands.
inline constexpr TextPair tabWaiting{"Chờ nhận (", "To take ("};
inline constexpr TextPair tabDoing{"Đang làm (", "In progress ("};
inline constexpr TextPair tabDone{"Đã xong", "Done"};
inline constexpr TextPair retry{"Thử lại", "Retry"};
inline constexpr TextPair noneWaiting{"Không có việc nào chờ nhận.", "No tasks waiting."};
inline constexpr TextPair noneDoing{"Bạn chưa nhận việc nào.", "You haven't taken any task."};
// The 7 is written into both languages, so it has to be changed by hand whenever the period of the
// done list changes.
inline constexpr TextPair noneDone{"Chưa có việc nào xong trong 7 ngày qua.", "No tasks finished in the last 7 days."};

// A task's card.
inline constexpr TextPair urgentChip{"Gấp", "Urgent"};
inline constexpr TextPair overdueChip{"Quá hạn", "Overdue"};
// tabDone, doneChip and markDone share their wording but not a constant, so an edit to one leaves
// the other two as they were.
inline constexpr TextPair doneChip{"Đã xong", "Done"};
// The Vietnamese equals that of cantDo, but the English differs in tense: this one states an
// outcome, cantDo offers an action.
inline constexpr TextPair cantDoChip{"Không làm được", "Couldn't do"};
inline constexpr TextPair fromPrefix{"Người giao: ", "From: "};
inline constexpr TextPair duePrefix{"Hạn ", "Due "};
inline constexpr TextPair reasonPrefix{"Lý do: ", "Reason: "};
inline constexpr TextPair notePrefix{"Ghi chú: ", "Note: "};
inline constexpr TextPair takeTask{"Nhận việc", "Take task"};
inline constexpr TextPair markDone{"Đã xong", "Done"};
inline constexpr TextPair cantDo{"Không làm được", "Can't do"};
// The shift and position prefixes need something after them, while assignedToYou is a whole text.
inline constexpr TextPair shiftPrefix{"Ca ", "Shift "};
inline constexpr TextPair positionPrefix{"Vị trí ", "Position "};
inline constexpr TextPair assignedToYou{"Giao cho bạn", "Assigned to you"};

// The task actions.
inline constexpr TextPair taskTaken{"Đã nhận việc.", "Task taken."};
// doneTold and cantDoTold read the same in English and differ only in Vietnamese, so they cannot
// be merged.
inline constexpr TextPair doneTold{"Đã báo xong cho người giao.", "The assigner has been told."};
inline constexpr TextPair cantDoTold{"Đã báo cho người giao.", "The assigner has been told."};
inline constexpr TextPair doneHint{"Ví dụ: đã lau xong 6 bàn ngoài sân", "E.g. cleaned the 6 outdoor tables"};
// The label promises that the note may be left empty; the reason carries no such promise and has
// reasonRequired for the empty case.
inline constexpr TextPair doneLabel{"Ghi chú (không bắt buộc)", "Note (optional)"};
inline constexpr TextPair doneTitle{"Báo đã xong", "Mark as done"};
inline constexpr TextPair cantDoHint{"Ví dụ: hết dụng cụ, cần người hỗ trợ", "E.g. out of supplies, need help"};
inline constexpr TextPair cantDoLabel{"Lý do", "Reason"};
inline constexpr TextPair cantDoTitle{"Báo không làm được", "Report can't do"};
// Also labels the button that leaves the new-request form without sending. Withdrawing a request
// already sent has its own text, cancelRequest.
inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair reasonRequired{"Hãy nhập lý do.", "Please enter a reason."};

// The task errors.
inline constexpr TextPair alreadyTookSuffix{" đã nhận việc này.", " already took this task."};
inline constexpr TextPair someoneTook{"Người khác đã nhận việc này.", "Someone else already took this task."};
inline constexpr TextPair notAvailable{"Việc này không còn mở (đã huỷ hoặc đã xong).",
                                       "This task is no longer open (cancelled or finished)."};
inline constexpr TextPair notYours{"Chỉ người đã nhận việc mới báo được.",
                                   "Only the person who took the task can report on it."};
inline constexpr TextPair noLongerYours{"Việc này không còn dành cho bạn.", "This task is no longer assigned to you."};

// The home card.
inline constexpr TextPair shiftTasksPrefix{"Việc của ca (", "Shift tasks ("};
// Joined straight onto the assignee's name, so the leading space is the only gap between them.
inline constexpr TextPair isOnItSuffix{" đang làm", " is on it"};
inline constexpr TextPair viewTasks{"Xem việc", "View tasks"};

// The requests page.
inline constexpr TextPair ticketsTitle{"Phiếu yêu cầu", "Requests"};
inline constexpr TextPair ticketsSubtitle{"phiếu của tôi • trạng thái • lịch sử", "my requests • status • history"};
inline constexpr TextPair refresh{"Làm mới", "Refresh"};
inline constexpr TextPair sendRequest{"Gửi phiếu", "Send request"};
// Quotes the label of sendRequest in both languages, so the two must be changed together. The
// adjacent English literals become one string, and the space ending the first keeps "to" and
// "handle" apart.
inline constexpr TextPair ticketsEmpty{
    "Bạn chưa gửi phiếu yêu cầu nào. Bấm \"Gửi phiếu\" để báo việc cần chủ quán hoặc quản lý xử lý.",
    "You have not sent any requests yet. Tap \"Send request\" to raise something for the owner or a manager to "
    "handle."};
inline constexpr TextPair overview{"Tổng quan", "Overview"};
inline constexpr TextPair total{"Tổng phiếu", "Total"};
inline constexpr TextPair sentPrefix{"gửi ", "sent "};

// The categories.
inline constexpr TextPair categorySupply{"Nhập thêm hàng", "Restock"};
inline constexpr TextPair categoryEquipment{"Thiết bị hỏng", "Broken equipment"};
inline constexpr TextPair categoryFacility{"Cơ sở vật chất", "Facilities"};
inline constexpr TextPair categoryShift{"Ca làm & lịch làm", "Shifts & roster"};
inline constexpr TextPair categoryPayroll{"Lương & chấm công", "Pay & attendance"};
inline constexpr TextPair categoryCustomer{"Sự cố với khách", "Customer incident"};
inline constexpr TextPair categoryCash{"Tiền & hoá đơn", "Cash & invoices"};
inline constexpr TextPair categorySafety{"An toàn & vệ sinh", "Safety & hygiene"};
inline constexpr TextPair categoryOther{"Khác", "Other"};

// The statuses.
inline constexpr TextPair statusApproved{"Đã duyệt", "Approved"};
inline constexpr TextPair statusRejected{"Từ chối", "Rejected"};
inline constexpr TextPair statusCancelled{"Đã huỷ", "Cancelled"};
inline constexpr TextPair statusPending{"Chờ duyệt", "Pending"};

// A request's detail and its withdrawal.
inline constexpr TextPair yourDescription{"Mô tả của bạn", "Your description"};
inline constexpr TextPair managersReply{"Trả lời của quản lý", "Manager's reply"};
inline constexpr TextPair close{"Đóng", "Close"};
inline constexpr TextPair cancelRequest{"Huỷ yêu cầu", "Cancel request"};
// Names both effects of a withdrawal, that nobody handles the request any more and that it cannot
// be reopened; the wording has to stay true to both.
inline constexpr TextPair cancelQuestion{
    "Huỷ yêu cầu này? Quản lý sẽ không phải xử lý nó nữa, và bạn không mở lại được.",
    "Cancel this request? Your manager will no longer have to handle it, and you cannot reopen it."};

// The new request.
inline constexpr TextPair newRequest{"Tạo phiếu yêu cầu", "New request"};
// NewTicketDialog has a category() and a local title of its own, so it writes these names with
// requests_texts:: in front.
inline constexpr TextPair category{"Phân loại", "Category"};
inline constexpr TextPair title{"Tiêu đề", "Title"};
inline constexpr TextPair titleHint{"Nói ngắn gọn việc gì đang xảy ra", "Say briefly what is going on"};
inline constexpr TextPair details{"Nội dung", "Details"};
inline constexpr TextPair detailsHint{"Kể rõ hơn: xảy ra khi nào, ở đâu, đã thử cách gì",
                                      "More detail: when, where, and what you already tried"};
// Shown under the title field when the trimmed title is empty, so spaces alone bring it up too.
inline constexpr TextPair titleRequired{"Hãy nhập tiêu đề cho yêu cầu.", "Please enter a title for the request."};

}  // namespace corvel::requests_texts
