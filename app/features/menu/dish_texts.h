/*
 * Holds the wording of the dish screens as compile-time pairs, Vietnamese first and English
 * second; text() of the localizations picks one. The order inside a pair matters, since both
 * halves have the same type and a swap would still compile.
 */
#pragma once
// The texts of the dishes tab, the dish editor and the dish's option groups, in Vietnamese and
// English.

#include "app/core/l10n/app_localizations.h"

namespace corvel::dish_texts {

inline constexpr TextPair noDishes{"Chưa có món nào", "No dishes yet"};
inline constexpr TextPair addDish{"Thêm món", "Add dish"};
inline constexpr TextPair addCategoryFirst{"Thêm danh mục trước rồi mới thêm món.",
                                           "Add a category first, then the dish."};
inline constexpr TextPair onSale{"Đang bán", "On sale"};
// Alike in both languages; the spaces around the dot are part of the text, so the joined pieces
// need none.
inline constexpr TextPair subtitleSeparator{" · ", " · "};

inline constexpr TextPair editDish{"Sửa món", "Edit dish"};
inline constexpr TextPair changePhoto{"Đổi ảnh", "Change photo"};
inline constexpr TextPair dishName{"Tên món", "Dish name"};
inline constexpr TextPair price{"Giá (₫)", "Price (₫)"};
inline constexpr TextPair category{"Danh mục", "Category"};
inline constexpr TextPair description{"Mô tả", "Description"};
inline constexpr TextPair optionGroups{"Nhóm tuỳ chọn", "Option groups"};
// Attaching a group sends the dish's id, so the dish must be saved first.
inline constexpr TextPair saveDishFirst{"Lưu món xong rồi mới gắn được nhóm tuỳ chọn và công thức.",
                                        "Save the dish first, then attach option groups and the recipe."};

// Joined with the next text into the add chip's label; the trailing space separates them.
inline constexpr TextPair addPrefix{"+ ", "+ "};
inline constexpr TextPair add{"Thêm", "Add"};
inline constexpr TextPair sheetTitle{"Nhóm tuỳ chọn của món", "Option groups for this dish"};
inline constexpr TextPair sheetSubtitle{"Bật nhóm nào thì khách đặt món này sẽ được chọn tuỳ chọn của nhóm đó.",
                                        "Turn a group on and customers ordering this dish can pick from it."};

}  // namespace corvel::dish_texts
