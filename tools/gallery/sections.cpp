/*
 * Lists the gallery's pages as rows of an identifier, a Vietnamese and an English title, and a
 * pointer to the function that fills a Sheet; no section runs until that pointer is called.
 */
#include "tools/gallery/sections.h"
#include "tools/gallery/gallery.h"

namespace corvel::gallery {

const QList<Page>& pages() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const QList<Page> all = {
      {"foundations", "Nền tảng", "Foundations", &foundationsSection},
      {"buttons", "Nút", "Buttons", &buttonsSection},
      {"fields", "Ô nhập", "Fields", &fieldsSection},
      {"motion", "Chuyển động", "Motion", &motionSection},
      {"motion_components", "Thành phần chuyển động", "Motion components", &motionComponentsSection},
      {"painters", "Hình vẽ và nhận diện", "Painters and marks", &paintersSection},
      {"overlay", "Hộp thoại, bảng trượt, thông báo", "Dialogs, sheets, toasts", &overlaySection},
      {"states", "Trạng thái màn hình", "Screen states", &statesSection},
      {"chips_tiles", "Nhãn, hàng và ô", "Chips, rows and tiles", &chipsAndTilesSection},
  };
  return all;
}

}  // namespace corvel::gallery
