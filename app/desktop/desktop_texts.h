/*
 * Compile-time text pairs with the Vietnamese text first and the English second; swapping the
 * halves would still compile but show the wrong language.
 */
#pragma once
// The desktop app dialog's texts in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::desktop_texts {

inline constexpr TextPair dialogTitle{"Ứng dụng máy tính", "Desktop app"};
// Adjacent literals are joined into one string, so only the comma after the second literal
// separates the Vietnamese half from the English one.
inline constexpr TextPair closeHidesText{
    "Bấm × chỉ ẩn ứng dụng xuống khay hệ thống — thông báo vẫn đến. Muốn tắt hẳn: bấm chuột phải vào biểu tượng ở "
    "khay ▸ Thoát hẳn.",
    "Clicking × only hides the app in the system tray — notifications keep coming. To quit completely, right-click "
    "the tray icon ▸ Quit."};
inline constexpr TextPair startWithWindows{"Khởi động cùng Windows", "Start with Windows"};
// The promise to open in the tray rests on the " --hidden" argument that startWithWindowsCommand
// adds, so the two must change together.
inline constexpr TextPair startWithWindowsHint{
    "Tự mở khi đăng nhập Windows và thu nhỏ xuống khay hệ thống, để luôn nhận thông báo.",
    "Opens when you sign in to Windows, minimised to the system tray, so notifications keep coming."};
inline constexpr TextPair saveFailed{"Không lưu được cài đặt khởi động. Thử lại.",
                                     "Could not save the startup setting. Try again."};
inline constexpr TextPair close{"Đóng", "Close"};

}  // namespace corvel::desktop_texts
