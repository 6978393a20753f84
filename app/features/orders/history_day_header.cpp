/*
 * Wraps a single label whose text is the widget's only state: setLabel() writes it there and
 * label() reads it back, so no second copy can fall out of step. Until the first setLabel() the
 * header is empty.
 */
#include "app/features/orders/history_day_header.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"

namespace corvel {

HistoryDayHeader::HistoryDayHeader(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("history-day-header"));
  auto* column = makeColumn(this, 0, QMargins(2, 12, 2, 4));
  label_ = new ElidedLabel({}, this);
  label_->setObjectName(QStringLiteral("history-day-label"));
  label_->setFont(appFont(13, 600));
  label_->setColor(QColor::fromRgb(palette::mutedText));
  label_->setMaxLines(2);
  column->addWidget(label_);
}

void HistoryDayHeader::setLabel(const QString& label) { label_->setText(label); }
QString HistoryDayHeader::label() const { return label_->text(); }

}  // namespace corvel
