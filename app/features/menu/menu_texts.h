/*
 * Holds the menu's fixed texts as compile-time pairs, Vietnamese first and English second, from
 * which l10n.text picks by language. A swapped pair still compiles, so the order has to be kept by
 * hand. Some entries are fragments to be joined to a number, and their leading or trailing space
 * is part of the text. The constants are inline, so the files that include this header share one
 * definition of each.
 */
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
// Goes after a count, so that 5 gives "5 dishes"; without the leading space the two would run
// together.
inline constexpr TextPair dishesSuffix{" món", " dishes"};
inline constexpr TextPair shown{"Đang hiện", "Shown"};
inline constexpr TextPair hidden{"Đang ẩn", "Hidden"};

inline constexpr TextPair save{"Lưu", "Save"};
inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair retry{"Thử lại", "Retry"};

// Option groups and options.
inline constexpr TextPair noOptionGroups{"Chưa có nhóm tùy chọn nào", "No option groups yet"};
inline constexpr TextPair noOptionGroupsBody{"Ví dụ: Size, Mức đường, Thêm topping. Một nhóm dùng được cho nhiều món.",
                                             "For example: Size, Sugar level, Extra toppings. One group can serve many "
                                             "dishes."};
inline constexpr TextPair addOptionGroup{"Thêm nhóm tùy chọn", "Add option group"};
inline constexpr TextPair editOptionGroup{"Sửa nhóm tùy chọn", "Edit option group"};
inline constexpr TextPair groupHasNoOptions{"Nhóm này chưa có tuỳ chọn nào.", "This group has no options yet."};
// This text and the next end in a space for the number that follows: 3 gives "Optional · up to 3",
// and 1 gives "Required · pick 1".
inline constexpr TextPair ruleOptionalUpTo{"Tuỳ chọn · tối đa ", "Optional · up to "};
inline constexpr TextPair ruleRequiredPick{"Bắt buộc · chọn ", "Required · pick "};
inline constexpr TextPair optionsSuffix{" tuỳ chọn", " options"};
inline constexpr TextPair groupName{"Tên nhóm", "Group name"};
inline constexpr TextPair minSelect{"Tối thiểu", "Min"};
inline constexpr TextPair maxSelect{"Tối đa", "Max"};
inline constexpr TextPair customerMustChoose{"Bắt buộc chọn khi khách đặt món", "Customer must choose when ordering"};
inline constexpr TextPair inUse{"Đang dùng", "In use"};
inline constexpr TextPair optionsInGroup{"Tuỳ chọn trong nhóm", "Options in this group"};
inline constexpr TextPair addOption{"Thêm tùy chọn", "Add option"};
inline constexpr TextPair editOption{"Sửa tùy chọn", "Edit option"};
// States two rules for the range: a minimum of 2 with a maximum of 1 breaks the first, and 0 with
// 0 breaks the second although the two are equal.
inline constexpr TextPair selectRangeError{"Chọn nhiều nhất phải lớn hơn hoặc bằng chọn ít nhất, và ít nhất là 1.",
                                           "\"Choose at most\" must be at least \"choose at least\", and at least 1."};
inline constexpr TextPair hasRecipe{"Có công thức", "Has recipe"};
inline constexpr TextPair optionName{"Tên tùy chọn", "Option name"};
inline constexpr TextPair extraPrice{"Giá thêm (₫)", "Extra price (₫)"};
// The price is a difference and not a full price: on a dish of 30000, an extra of 5000 makes
// 35000. OptionEditorDialog fills in 0 for a new option.
inline constexpr TextPair extraPriceHelp{"Số tiền CỘNG THÊM vào giá món. Để 0 nếu không phụ thu.",
                                         "Amount ADDED to the dish price. Leave 0 for no surcharge."};
// Stands in place of the consumption button for a new option, since recipe lines are posted under
// an option id that does not exist before the save.
inline constexpr TextPair saveOptionFirst{"Lưu tuỳ chọn xong rồi mới khai được nguyên liệu tiêu hao.",
                                          "Save the option first, then declare its ingredient consumption."};
inline constexpr TextPair ingredientConsumption{"Nguyên liệu tiêu hao", "Ingredient consumption"};
inline constexpr TextPair priceAtMost{"Giá tối đa ", "Price can be at most "};

// Recipes.
inline constexpr TextPair recipe{"Công thức", "Recipe"};
// The same in both languages and with its spaces included, so that two title parts can be joined
// directly.
inline constexpr TextPair titleSeparator{" · ", " · "};
inline constexpr TextPair close{"Đóng", "Close"};
inline constexpr TextPair noIngredientsYet{"Chưa có nguyên liệu", "No ingredients yet"};
inline constexpr TextPair addIngredient{"Thêm nguyên liệu", "Add ingredient"};
// Starts with the percent sign, so the number goes straight before it: 20 gives "20% of the dish
// recipe".
inline constexpr TextPair percentOfDishRecipe{"% định lượng món", "% of the dish recipe"};
inline constexpr TextPair removeFromRecipe{"Bỏ khỏi công thức", "Remove from recipe"};
// Tells removal from the recipe apart from deletion of the stock item: what ends is the deduction
// on later sales.
inline constexpr TextPair removeFromRecipeBody{
    "Bỏ nguyên liệu này khỏi công thức? Từ giờ bán ra sẽ KHÔNG trừ kho nguyên liệu đó nữa. Nguyên liệu vẫn còn trong kho.",
    "Remove this ingredient from the recipe? Sales will no longer deduct it from stock. The inventory item itself "
    "stays."};
inline constexpr TextPair howItIsCounted{"Cách tính", "How it is counted"};
inline constexpr TextPair fixedQuantity{"Số lượng cố định", "Fixed quantity"};
// Says "may" because a failed load does not by itself prove a missing permission.
inline constexpr TextPair inventoryUnreadable{"Không đọc được kho. Có thể bạn chưa được cấp quyền Kho — hỏi quản lý.",
                                              "Could not load the inventory. You may not have the Inventory permission "
                                              "— ask your manager."};
inline constexpr TextPair ingredient{"Nguyên liệu", "Ingredient"};
inline constexpr TextPair noStockItems{"Chưa có nguyên liệu trong kho — thêm ở mục Kho trước.",
                                       "No ingredients in stock yet — add them under Stock first."};
inline constexpr TextPair percentage{"Phần trăm (%)", "Percentage (%)"};
inline constexpr TextPair quantityPerServing{"Số lượng mỗi phần", "Quantity per serving"};
// Saving a declared ingredient again overwrites it: 20 declared and then 30 saved leaves 30, not
// 50.
inline constexpr TextPair replacesNote{"Nguyên liệu này đã được khai. Lưu sẽ THAY THẾ số cũ, không cộng thêm.",
                                       "This ingredient is already declared. Saving REPLACES the old amount, it does not "
                                       "add to it."};
// A percentage line names no ingredient, which is why MenuRepository leaves out
// "inventory_item_id" for "PERCENT".
inline constexpr TextPair percentNote{
    "Trừ thêm theo phần trăm công thức gốc của món — dùng cho cỡ lớn, không gắn một nguyên liệu cụ thể.",
    "Consumes an extra percentage of the dish's own recipe — for larger sizes; not tied to one ingredient."};

}  // namespace corvel::menu_texts
