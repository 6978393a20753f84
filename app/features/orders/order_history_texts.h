#pragma once
// The texts that the order history's pieces share.

#include "app/core/l10n/app_localizations.h"

namespace corvel::order_history_texts {

inline constexpr TextPair pickDate{"Chọn ngày", "Pick date"};

}  // namespace corvel::order_history_texts
