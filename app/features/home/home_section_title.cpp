/*
 * Shows a section heading that stores its pair of texts rather than one string, so that a language
 * change can look up the right one again through the localizations found from the widget.
 */
#include "app/features/home/home_section_title.h"

#include "app/features/home/home_colors.h"
#include "app/ui/app_fonts.h"

#include <QEvent>

namespace corvel {

HomeSectionTitle::HomeSectionTitle(TextPair text, QWidget* parent) : PlainLabel({}, parent), text_(text) {
  setFont(appFont(17, 800));
  setColor(QColor::fromRgb(homeColors.ink));
  setContentsMargins(8, 0, 0, 0);
  retranslate();
}

void HomeSectionTitle::retranslate() { setText(l10nOf(this).text(text_)); }

void HomeSectionTitle::changeEvent(QEvent* event) {
  PlainLabel::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

}  // namespace corvel
