/*
 * Each pair holds the Vietnamese wording first and the English second; callers pass a pair to the
 * text object's text() to get the one for the current language. Several entries are fragments that
 * are joined with a number, a name or a unit, so their leading and trailing spaces belong to the
 * text and must survive edits. A change to a fragment has to read well in both languages with its
 * value in place.
 */
#pragma once
// The texts of the stock screen and its dialogs, in both languages.

#include "app/core/l10n/app_localizations.h"

namespace corvel::inventory_texts {

// The screen.
inline constexpr TextPair title{"Kho", "Stock"};
inline constexpr TextPair addIngredient{"Thêm nguyên liệu", "Add ingredient"};
inline constexpr TextPair noIngredients{"Chưa có nguyên liệu", "No ingredients yet"};
inline constexpr TextPair searchHint{"Tìm nguyên liệu...", "Search ingredients..."};
inline constexpr TextPair noMatch{"Không tìm thấy nguyên liệu nào.", "No ingredient matches your search."};
inline constexpr TextPair retry{"Thử lại", "Retry"};

// The card.
inline constexpr TextPair import{"Nhập", "Import"};
// Serves both as the whole status of a card and as the answer of stockDaysLeftText for level
// "OUT".
inline constexpr TextPair outOfStock{"Đã hết", "Out of stock"};
inline constexpr TextPair lowStock{"Sắp hết", "Low stock"};
// Ends in a space because the minimum and the unit follow: a minimum shown as 5 with unit "kg"
// reads "Low · min 5 kg".
inline constexpr TextPair lowMinimum{"Sắp hết · ngưỡng ", "Low · min "};
inline constexpr TextPair overstocked{"Tồn nhiều", "Overstocked"};
inline constexpr TextPair inStock{"Còn đủ dùng", "In stock"};
// Starts in lower case because it is joined after "Low stock · ".
inline constexpr TextPair underADay{"còn dưới 1 ngày", "under a day left"};
// The number of days goes between this and daysLeftAfter: 3.5 reads "~3.5 days left" in English
// and "còn ~3,5 ngày" in Vietnamese.
inline constexpr TextPair daysLeftBefore{"còn ~", "~"};
inline constexpr TextPair daysLeftAfter{" ngày", " days left"};

// The dialogs.
inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair save{"Lưu", "Save"};
inline constexpr TextPair adjustTitle{"Điều chỉnh kho", "Adjust stock"};
// The other choice beside import, which the adjustment dialog shares with the card's button.
inline constexpr TextPair exportChoice{"Xuất", "Export"};
inline constexpr TextPair quantity{"Số lượng", "Quantity"};
inline constexpr TextPair note{"Ghi chú", "Note"};
inline constexpr TextPair stocktakeTitle{"Kiểm kê tồn kho", "Stocktake"};
inline constexpr TextPair systemStock{"Tồn trên hệ thống", "System stock"};
inline constexpr TextPair countedStock{"Tồn thực tế", "Actual counted stock"};
inline constexpr TextPair difference{"Chênh lệch", "Difference"};
inline constexpr TextPair loggedAsStocktake{"sẽ ghi lịch sử KIỂM KÊ", "will be logged as STOCKTAKE"};
inline constexpr TextPair editTitle{"Sửa nguyên liệu", "Edit ingredient"};
inline constexpr TextPair ingredientName{"Tên nguyên liệu", "Ingredient name"};
inline constexpr TextPair unit{"Đơn vị (g, ml, cái…)", "Unit (g, ml, pcs…)"};
inline constexpr TextPair minimumStock{"Tồn tối thiểu", "Minimum stock"};
inline constexpr TextPair initialQuantity{"Số lượng ban đầu", "Initial quantity"};
inline constexpr TextPair deleteIngredient{"Xoá nguyên liệu", "Delete ingredient"};
inline constexpr TextPair nameError{"Nhập tên nguyên liệu.", "Enter an ingredient name."};
inline constexpr TextPair unitError{"Nhập đơn vị tính.", "Enter a unit."};
// Zero counts as a valid entry that sets no threshold, which agrees with the level bar: it
// compares with the minimum only when that is above 0.
inline constexpr TextPair minimumError{"Nhập một con số (0 = không đặt ngưỡng; app vẫn cảnh báo theo tốc độ dùng).",
                                       "Enter a number (0 = no threshold; alerts still follow how fast it is used)."};
inline constexpr TextPair deleteTitle{"Xoá nguyên liệu?", "Delete ingredient?"};
// The quote marks differ by language, curly in Vietnamese and straight in English, so they are
// texts too and not fixed characters in the code.
inline constexpr TextPair quoteOpen{"“", "\""};
inline constexpr TextPair quoteClose{"”", "\""};
// The leading space separates it from what is put before it.
inline constexpr TextPair deleteBody{" sẽ bị xoá vĩnh viễn cùng toàn bộ lịch sử nhập xuất kho.",
                                     " will be permanently deleted along with its stock movement history."};
inline constexpr TextPair deleteBlocked{"Món đang dùng nguyên liệu này trong định lượng sẽ chặn xoá.",
                                        "Dishes using this ingredient in a recipe will block deletion."};
inline constexpr TextPair deleteInUse{
    "Nguyên liệu đang nằm trong định lượng món — gỡ khỏi định lượng trước khi xoá.",
    "This ingredient is used in menu recipes — remove it from the recipes before deleting."};

}  // namespace corvel::inventory_texts
