/*
 * Stacks a value over its caption, both centred and both held only in their labels. The value can
 * be replaced through setValue(), while the caption is fixed at construction.
 */
#include "app/features/orders/history_stat_cell.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"

namespace corvel {

HistoryStatCell::HistoryStatCell(const QString& value, const QString& label, QWidget* parent) : QWidget(parent) {
  // A default name: the summary bar gives each of its cells a name of its own afterwards.
  setObjectName(QStringLiteral("history-stat-cell"));
  auto* column = makeColumn(this, 2, QMargins(8, 12, 8, 12));
  value_ = new ElidedLabel(value, this);
  value_->setObjectName(QStringLiteral("history-stat-value"));
  value_->setFont(appFont(20, 800));
  value_->setColor(QColor::fromRgb(palette::text));
  // Both labels may take a second line, so a long amount or caption can wrap in a narrow cell.
  value_->setMaxLines(2);
  value_->setAlignment(Qt::AlignCenter);
  column->addWidget(value_);
  label_ = new ElidedLabel(label, this);
  label_->setObjectName(QStringLiteral("history-stat-label"));
  label_->setFont(appFont(12));
  label_->setColor(QColor::fromRgb(palette::mutedText));
  label_->setMaxLines(2);
  label_->setAlignment(Qt::AlignCenter);
  column->addWidget(label_);
}

void HistoryStatCell::setValue(const QString& value) { value_->setText(value); }
QString HistoryStatCell::value() const { return value_->text(); }
QString HistoryStatCell::label() const { return label_->text(); }

}  // namespace corvel
