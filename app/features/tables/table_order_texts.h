#pragma once
// The texts that the order screen's cart panel and its cart sheet share.

#include "app/core/l10n/app_localizations.h"

namespace corvel {

inline constexpr TextPair cartTitleText{"Giỏ món · Bàn ", "Cart · Table "};
inline constexpr TextPair cartEmptyText{"Giỏ đang trống", "Your cart is empty"};
inline constexpr TextPair cartTotalAddedText{"Tổng thêm", "Total added"};
inline constexpr TextPair cartSendText{"Gửi bếp", "Send to kitchen"};
inline constexpr TextPair cartItemsText{" món", " items"};

}  // namespace corvel
