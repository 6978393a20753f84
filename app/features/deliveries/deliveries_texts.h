/*
 * Constant text pairs, Vietnamese first and English second, from which AppLocalizations::text
 * gives one wording. Some are whole sentences or labels; those named as a prefix or suffix are
 * fragments to be joined around a number, a time or an amount. The fragments carry their own
 * spaces and punctuation, so trimming one would run two words together. ReturnReasonDialog takes
 * its title, field texts and buttons from here.
 */
#pragma once
// The texts of the deliveries page and its dialogs, in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::deliveries_texts {

inline constexpr TextPair titleText{"Giao hàng", "Deliveries"};
inline constexpr TextPair introText{
    "Nhận đơn đặt từ xa để đi giao, báo đã giao khi khách nhận hàng.",
    "Take remote orders out for delivery and mark them delivered when the customer receives "
    "them."};
inline constexpr TextPair waitingLabel{"Chờ giao", "Waiting"};
inline constexpr TextPair mineLabel{"Đang giao", "My deliveries"};
inline constexpr TextPair doneLabel{"Đã giao hôm nay", "Delivered today"};
// Each of the three views has its own empty text, so an empty list says which kind of order is
// lacking.
inline constexpr TextPair emptyMine{"Bạn chưa nhận đơn nào.", "You have not taken any order."};
inline constexpr TextPair emptyDone{"Hôm nay bạn chưa giao đơn nào.", "You have not delivered any order today."};
inline constexpr TextPair emptyWaiting{"Chưa có đơn nào chờ giao.", "No orders waiting for delivery."};
inline constexpr TextPair orderPrefix{"Đơn #", "Order #"};
// Same wording as deliveredLabel in both languages, but a separate constant: changing the chip
// leaves the button as it is.
inline constexpr TextPair deliveredChip{"Đã giao", "Delivered"};
inline constexpr TextPair completedChip{"Đã hoàn tất", "Completed"};
inline constexpr TextPair readyChip{"Sẵn sàng", "Ready"};
inline constexpr TextPair preparingChip{"Đang làm", "Preparing"};
inline constexpr TextPair paidChip{"Đã trả tiền", "Paid"};
inline constexpr TextPair unpaidChip{"Chưa trả tiền", "Unpaid"};
inline constexpr TextPair contactHint{"Thông tin liên hệ khách hiện sau khi bạn nhận đơn.",
                                      "The customer's contact details appear after you take the order."};
// The trailing space is part of the text, since the time follows directly.
inline constexpr TextPair deliveredAtPrefix{"Đã giao lúc ", "Delivered at "};
inline constexpr TextPair callLabel{"Gọi khách", "Call customer"};
inline constexpr TextPair callFailed{"Không mở được ứng dụng gọi điện trên máy này.", "Could not open the phone app."};
inline constexpr TextPair mapLabel{"Mở bản đồ", "Open map"};
inline constexpr TextPair mapFailed{"Không mở được bản đồ trên máy này.", "Could not open the map."};
inline constexpr TextPair claimLabel{"Nhận giao", "Take delivery"};
inline constexpr TextPair deliveredLabel{"Đã giao", "Delivered"};
inline constexpr TextPair returnLabel{"Trả đơn", "Return order"};
// Order 12 reads "You took order #12 for delivery." in English and ends right after the number in
// Vietnamese, which is why the suffix differs so much between the languages.
inline constexpr TextPair claimedPrefix{"Đã nhận giao đơn #", "You took order #"};
inline constexpr TextPair claimedSuffix{".", " for delivery."};
inline constexpr TextPair returnedText{"Đã trả đơn — đơn về danh sách chờ giao.",
                                       "Order returned — it is back in the waiting list."};
// The verb stands before the number in Vietnamese and after it in English, so prefix and suffix
// must be changed together.
inline constexpr TextPair deliveredPrefix{"Đã giao đơn #", "Order #"};
inline constexpr TextPair deliveredSuffix{".", " delivered."};
inline constexpr TextPair returnTitle{"Trả đơn #", "Return order #"};
inline constexpr TextPair reasonLabel{"Lý do", "Reason"};
inline constexpr TextPair reasonHint{"Ví dụ: không liên lạc được khách", "e.g. could not reach the customer"};
// The same wording is kept in delivery_messages.cpp for the server's own refusal; a change here
// does not reach that one.
inline constexpr TextPair reasonRequired{"Cần ghi lý do trả đơn.", "A reason is required."};
inline constexpr TextPair cancelLabel{"Huỷ", "Cancel"};
inline constexpr TextPair collectTitle{"Khách trả tiền thế nào?", "How did the customer pay?"};
// The amount goes between prefix and suffix, and the colon of the suffix leads on to the payment
// choices.
inline constexpr TextPair collectPrefix{"Đơn chưa trả. Thu ", "The order is unpaid. Collect "};
inline constexpr TextPair collectSuffix{" của khách:", ":"};
inline constexpr TextPair cashLabel{"Tiền mặt", "Cash"};
inline constexpr TextPair transferLabel{"Chuyển khoản", "Bank transfer"};
inline constexpr TextPair confirmTitle{"Xác nhận đã giao", "Confirm delivery"};
inline constexpr TextPair confirmText{"Khách đã trả trước. Xác nhận đã giao đơn này?",
                                      "The customer already paid. Confirm this order was delivered?"};

}  // namespace corvel::deliveries_texts
