/*
 * Each pair holds the Vietnamese text first and the English one second, and a caller gets one of
 * them through AppLocalizations. Prefixes and suffixes are pieces of a sentence meant to be joined
 * to a value, so their inner and outer spaces are part of the text.
 */
#pragma once
// The texts of the cooks' board.

#include "app/core/l10n/app_localizations.h"

namespace corvel::kitchen_texts {

inline constexpr TextPair kitchenTitle{"Bếp", "Kitchen"};
// The leading space separates the text from a count put directly before it: 3 gives "3 items to
// make".
inline constexpr TextPair itemsToMakeSuffix{" món cần làm", " items to make"};
inline constexpr TextPair feedbackTip{"Khách chấm món", "Dish feedback"};
inline constexpr TextPair refreshTip{"Làm mới", "Refresh"};
inline constexpr TextPair waitingSuffix{" đơn nữa đang chờ nhân viên nhận", " more orders waiting to be accepted"};
inline constexpr TextPair inProgress{"Đang làm", "In progress"};
inline constexpr TextPair toAccept{"Chờ nhận", "To accept"};
inline constexpr TextPair waitingTitle{"Đang chờ nhân viên nhận đơn", "Waiting for staff to accept an order"};
inline constexpr TextPair waitingBodyPrefix{"Có ", ""};
inline constexpr TextPair waitingBodySuffix{
    " đơn mới chưa ai nhận. Món sẽ xuống bếp ngay khi nhân viên nhận đơn.",
    " new orders have not been accepted yet. Items reach the kitchen as soon as staff "
    "accept them."};
inline constexpr TextPair nothingTitle{"Không còn món nào phải làm", "Nothing left to make"};
inline constexpr TextPair nothingBody{"Món sẽ hiện ở đây ngay khi nhân viên nhận đơn của khách.",
                                      "Items show up here the moment staff accept a customer's order."};
// Tag for a portion that is not remote and has no table number; a remote portion gets the next
// text even if it has a number.
inline constexpr TextPair noTable{"Chưa có bàn", "No table"};
inline constexpr TextPair remoteCustomer{"Khách từ xa", "Remote customer"};
inline constexpr TextPair tablePrefix{"Bàn ", "Table "};
inline constexpr TextPair orderPrefix{"Đơn #", "Order #"};
// This and the next are the tooltips of a ticket's header and chevron, and name what a press will
// do, not the present state.
inline constexpr TextPair showPortions{"Xem từng phần", "Show portions"};
inline constexpr TextPair collapse{"Thu gọn", "Collapse"};
inline constexpr TextPair waitingTooLongTip{"Chờ quá lâu", "Waiting too long"};
inline constexpr TextPair doneOne{"Xong 1", "Done 1"};
inline constexpr TextPair done{"Xong", "Done"};
inline constexpr TextPair doneTip{"Báo xong riêng phần này", "Mark just this portion ready"};
inline constexpr TextPair markedReady{"Đã báo xong: ", "Marked ready: "};

}  // namespace corvel::kitchen_texts
