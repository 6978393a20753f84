#pragma once
// The texts of the menu screens, in Vietnamese and English.

#include "app/core/l10n/app_localizations.h"

namespace corvel::menu_texts {

inline constexpr TextPair title{"Thực đơn", "Menu"};
inline constexpr TextPair categoriesTab{"Danh mục", "Categories"};
inline constexpr TextPair dishesTab{"Món ăn", "Dishes"};
inline constexpr TextPair optionGroupsTab{"Nhóm tuỳ chọn", "Option groups"};

inline constexpr TextPair addCategory{"Thêm danh mục", "Add category"};
inline constexpr TextPair editCategory{"Sửa danh mục", "Edit category"};
inline constexpr TextPair noCategories{"Chưa có danh mục nào", "No categories yet"};
inline constexpr TextPair categoryName{"Tên danh mục", "Category name"};
inline constexpr TextPair dragToReorder{"Kéo để đổi thứ tự", "Drag to reorder"};
inline constexpr TextPair dishesSuffix{" món", " dishes"};
inline constexpr TextPair shown{"Đang hiện", "Shown"};
inline constexpr TextPair hidden{"Đang ẩn", "Hidden"};

inline constexpr TextPair save{"Lưu", "Save"};
inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair retry{"Thử lại", "Retry"};

}  // namespace corvel::menu_texts
