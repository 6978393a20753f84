/*
 * Supplies the pairs that the sheet resolves through the localizations, with Vietnamese first and
 * English second. The reason names come first, followed by the sheet's own wording.
 */
#pragma once
// The texts of the cancel order sheet, in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::cancel_order_texts {

inline constexpr TextPair outOfStock{"Hết hàng", "Out of stock"};
inline constexpr TextPair customerRequest{"Khách yêu cầu huỷ", "Customer request"};
inline constexpr TextPair wrongOrder{"Đặt nhầm", "Wrong order"};
inline constexpr TextPair storeClosed{"Quán đã đóng cửa", "Store closed"};
inline constexpr TextPair other{"Lý do khác", "Other"};

inline constexpr TextPair title{"Vì sao huỷ đơn?", "Why cancel this order?"};
inline constexpr TextPair hint{"Chọn lý do — kho sẽ hoàn nguyên liệu đã giữ.",
                               "Pick a reason — the ingredients held for it go back to stock."};
// The sheet swaps this label with the optional one as the picked reason changes.
inline constexpr TextPair noteRequired{"Ghi chú (bắt buộc)", "Note (required)"};
inline constexpr TextPair noteOptional{"Ghi chú (không bắt buộc)", "Note (optional)"};
inline constexpr TextPair noteHint{"Ghi rõ hơn cho ca sau…", "Add detail for the next shift…"};
// The counter: before and after the number.
inline constexpr TextPair leftBefore{"Còn ", ""};
// Carries its own leading space because the parts are joined directly: 40 becomes "Còn 40 ký tự"
// or "40 characters left", the English prefix being empty.
inline constexpr TextPair leftAfter{" ký tự", " characters left"};
inline constexpr TextPair overBefore{"Thừa ", ""};
inline constexpr TextPair overAfter{" ký tự", " characters over"};
inline constexpr TextPair needsNote{"Chọn “Lý do khác” thì phải ghi chú.", "“Other” needs a note."};
// The 300 is typed into both strings, so it must be changed together with cancelNoteMaxLength.
inline constexpr TextPair tooLong{"Ghi chú tối đa 300 ký tự.", "The note is limited to 300 characters."};
inline constexpr TextPair back{"Quay lại", "Back"};
inline constexpr TextPair submit{"Huỷ đơn", "Cancel Order"};

}  // namespace corvel::cancel_order_texts
