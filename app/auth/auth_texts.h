/*
 * Constant pairs that hold the Vietnamese text first and the English second; swapping the two
 * would show users the wrong language.
 */
#pragma once
// The session views' texts in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::auth_texts {

inline constexpr TextPair restoreFailedDefault{"Không kết nối được máy chủ. Vui lòng kiểm tra mạng và thử lại.",
                                               "Cannot reach the server. Please check your connection and try again."};
inline constexpr TextPair retry{"Thử lại", "Retry"};
inline constexpr TextPair logout{"Đăng xuất", "Logout"};
// The two Vietnamese literals have no comma between them and join into one text; a comma would end
// the first member early.
inline constexpr TextPair permissionsFailed{
    "Chưa tải được danh sách quyền của bạn. Một số mục có thể đang bị ẩn — đây KHÔNG phải là quyền của bạn bị "
    "thay đổi.",
    "Couldn't load your permissions. Some items may be hidden — this is not a change to your access."};

}  // namespace corvel::auth_texts
