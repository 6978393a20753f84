/*
 * Places an icon beside a text label that takes the remaining width; setText() also gives the text
 * to screen readers as the label's accessible name.
 */
#include "app/features/support/support_contact_row.h"

#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>

namespace corvel {

SupportContactRow::SupportContactRow(const QString& icon, QWidget* parent)
    : QWidget(parent),
      icon_(new IconView(icon, 16, QColor::fromRgba(palette::accentStrong), this)),
      text_(new PlainLabel(QString(), appFont(14, 600), palette::text, this)) {
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // Aligned to the top, the icon stays by the first line when the text takes several.
  row->addWidget(icon_, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
}

void SupportContactRow::setText(const QString& text) {
  text_->setText(text);
  text_->setAccessibleName(text);
}

QString SupportContactRow::text() const { return text_->text(); }

}  // namespace corvel
