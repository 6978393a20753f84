#pragma once
// The texts of support, in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::support_texts {

inline constexpr TextPair contactTitle{"Liên hệ Hỗ trợ Corvel", "Contact Corvel Support"};
inline constexpr TextPair contactHours{"Giờ hỗ trợ: ", "Support hours: "};

}  // namespace corvel::support_texts
