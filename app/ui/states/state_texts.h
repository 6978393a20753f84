#pragma once
// The texts of the state views and the pull-to-refresh.

#include "app/core/l10n/app_localizations.h"

namespace corvel::state_texts {

inline constexpr TextPair retry{"Thử lại", "Retry"};
inline constexpr TextPair staleMessage{"Mất kết nối. Thứ đang hiện có thể đã cũ.",
                                       "Connection lost. What you see may be out of date."};
inline constexpr TextPair back{"Quay lại", "Back"};
inline constexpr TextPair retryingMessage{"Mất kết nối — đang thử lại…", "Connection lost — retrying…"};

}  // namespace corvel::state_texts
