/*
 * Holds the store switch's labels, dialog texts and toasts as compile-time pairs, Vietnamese first
 * and English second. Callers pass a pair to AppLocalizations::text to get one string.
 */
#pragma once
// The work-screen frame's texts in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::shell_texts {

// The three full labels serve as the switch's tooltip, one for each state of the flag.
inline constexpr TextPair storeOpen{"Đang mở", "Open"};
inline constexpr TextPair storeClosed{"Đã đóng", "Closed"};
inline constexpr TextPair storeUnknown{"Chưa rõ", "Unknown"};
// Short forms stand beside the switch; an unknown flag shows a dash there instead of a text.
inline constexpr TextPair shortOpen{"Mở", "Open"};
inline constexpr TextPair shortClosed{"Đóng", "Closed"};
// The dialog texts name the change about to happen, so an open store gets the closing pair.
inline constexpr TextPair closeStoreTitle{"Đóng cửa quán?", "Close the store?"};
inline constexpr TextPair closeStoreText{"Khách sẽ không thể đặt món mới cho đến khi bạn mở lại.",
                                         "Customers will not be able to place new orders until you reopen."};
inline constexpr TextPair openStoreTitle{"Mở cửa quán?", "Open the store?"};
inline constexpr TextPair openStoreText{"Khách có thể đặt món trở lại.",
                                        "Customers will be able to place orders again."};
inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair confirm{"Xác nhận", "Confirm"};
// The toasts report the outcome of the toggle, after the dialog has closed.
inline constexpr TextPair toggleFailed{"Không thể thay đổi trạng thái quán", "Could not change store status"};
inline constexpr TextPair nowOpen{"Quán đã mở cửa", "Store is now open"};
inline constexpr TextPair nowClosed{"Quán đã đóng cửa", "Store is now closed"};
inline constexpr TextPair back{"Quay lại", "Back"};

}  // namespace corvel::shell_texts
