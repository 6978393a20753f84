/*
 * A PlainLabel with a muted colour and weight 600 built in, kept on one line without wrapping.
 */
#include "app/features/menu/menu_section_header.h"

#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"

namespace corvel {

MenuSectionHeader::MenuSectionHeader(const QString& text, QWidget* parent)
    : PlainLabel(text, appFont(12.5, 600), palette::mutedText, parent) {
  setWordWrap(false);
}

}  // namespace corvel
