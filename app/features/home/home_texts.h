#pragma once
// The texts of the home dashboard, in both languages.

#include "app/core/l10n/app_localizations.h"

#include <QString>

namespace corvel::home_texts {

inline constexpr TextPair morning{"Chào buổi sáng,", "Good morning,"};
inline constexpr TextPair afternoon{"Chào buổi chiều,", "Good afternoon,"};
inline constexpr TextPair evening{"Chào buổi tối,", "Good evening,"};
inline constexpr TextPair wideTitle{"Ca làm — ", "Shift — "};
inline constexpr TextPair kitchen{"Bếp", "Kitchen"};
inline constexpr TextPair workInShift{"Việc trong ca", "Work in this shift"};
inline constexpr TextPair today{"Hôm nay", "Today"};

// The shift part of the date line, after the shift's name.
inline constexpr TextPair shiftRunning{" đang chạy", " in progress"};
inline constexpr TextPair shiftAt{" lúc ", " at "};
inline constexpr TextPair shiftEnded{" đã hết giờ", " has ended"};

// The role tiles: titles, and the subtitles after their count.
inline constexpr TextPair ordersTitle{"Hàng chờ đơn", "Order queue"};
inline constexpr TextPair ordersSubtitle{" đơn mới", " new orders"};
inline constexpr TextPair kitchenTitle{"Màn bếp", "Kitchen board"};
inline constexpr TextPair kitchenSubtitle{" món cần làm", " items to cook"};
inline constexpr TextPair tablesTitle{"Sơ đồ bàn", "Table map"};
inline constexpr TextPair tablesSubtitle{" bàn trống", " tables free"};
inline constexpr TextPair stockTitle{"Kho", "Stock"};
inline constexpr TextPair stockSubtitle{" sắp hết", " running low"};

// Today's numbers.
inline constexpr TextPair ordersHandled{"đơn xử lý", "orders handled"};
inline constexpr TextPair worked{"đã làm", "worked"};
inline constexpr TextPair rating{"đánh giá", "rating"};
inline constexpr char noValue[] = "—";
inline constexpr TextPair minutesUnit{"p", "m"};
inline constexpr TextPair hoursUnit{"g", "h"};

}  // namespace corvel::home_texts
