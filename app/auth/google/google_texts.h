/*
 * Defines the wording as compile-time pairs, Vietnamese first and English second; the dialog code
 * picks one through AppLocalizations::text.
 */
#pragma once
// The texts of the desktop Google sign-in, in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::google_texts {

inline constexpr TextPair continueWithGoogle{"Tiếp tục với Google", "Continue with Google"};
inline constexpr TextPair divider{"hoặc", "or"};
inline constexpr TextPair dialogTitle{"Hoàn tất đăng nhập trong trình duyệt", "Finish signing in in your browser"};
// The English text is two literals that the compiler joins; the space closing the first keeps its
// words apart.
inline constexpr TextPair dialogBody{
    "Trình duyệt đã mở trang đăng nhập Google. Đăng nhập xong thì quay lại đây — ứng dụng sẽ tự tiếp tục.",
    "Your browser opened the Google sign-in page. When you are done, come back here — the app continues on its "
    "own."};
inline constexpr TextPair cancel{"Huỷ", "Cancel"};

}  // namespace corvel::google_texts
