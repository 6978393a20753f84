/*
 * Holds constant text pairs, Vietnamese first and English second, which callers resolve to the
 * current language.
 */
#pragma once
// The texts of the store photo field, in Vietnamese and English.

#include "app/core/l10n/app_localizations.h"

namespace corvel::store_image_texts {

inline constexpr TextPair chooseFile{"Chọn ảnh", "Choose file"};
inline constexpr TextPair remove{"Xoá ảnh", "Remove"};
inline constexpr TextPair pickerTitle{"Chọn ảnh", "Choose an image"};
// The patterns in brackets follow Qt's file dialog filter syntax and are repeated per language, so
// a new extension belongs in both strings.
inline constexpr TextPair imageFilter{"Ảnh (*.jpg *.jpeg *.png *.webp *.gif *.bmp)",
                                      "Images (*.jpg *.jpeg *.png *.webp *.gif *.bmp)"};
// The limit is written out in both strings and does not follow any constant.
inline constexpr TextPair tooLarge{"Ảnh quá lớn (tối đa 5 MB).", "Image is too large (max 5 MB)."};
inline constexpr TextPair storageOff{"Máy chủ chưa bật kho ảnh — báo quản trị.",
                                     "Image storage isn't enabled on the server yet — contact support."};
inline constexpr TextPair tooManyUploads{"Tải ảnh quá nhiều lần — thử lại sau ít phút.",
                                         "Too many uploads — try again in a few minutes."};
inline constexpr TextPair uploadFailed{"Tải ảnh thất bại", "Upload failed"};

}  // namespace corvel::store_image_texts
