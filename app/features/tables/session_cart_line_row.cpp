/*
 * Lays out one cart line and fills it through setLine, both at construction and whenever the owner
 * has newer data for the row. A stepper press travels outward with the stored line and the wanted
 * quantity; the row itself changes only at the next setLine.
 */
#include "app/features/tables/session_cart_line_row.h"

#include "app/core/format/money_format.h"
#include "app/features/tables/quantity_stepper.h"
#include "app/features/tables/tables_text_style.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr int lineRowGap = 4;
constexpr int lineNamePixelSize = 14;
constexpr int lineDetailPixelSize = 12;
constexpr int lineTotalPixelSize = 14;

}  // namespace

CartLineRow::CartLineRow(const CartLine& line, OnQuantityChanged onQuantityChanged, int nameLines, QWidget* parent)
    : QWidget(parent), line_(line), onQuantityChanged_(std::move(onQuantityChanged)) {
  // The name is derived from the key once and setLine does not renew it, so a row should be reused
  // only for lines with the same key.
  setObjectName(QStringLiteral("cart-line-") + line.cartLineKey());
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(lineRowGap);
  name_ = new ElidedLabel(QString(), this);
  name_->setObjectName(QStringLiteral("cart-line-name"));
  name_->setMaxLines(nameLines);
  name_->setFont(tablesFont(this, lineNamePixelSize, true));
  name_->setColor(QColor::fromRgb(palette::text));
  column->addWidget(name_);
  detail_ = new ElidedLabel(QString(), this);
  detail_->setObjectName(QStringLiteral("cart-line-detail"));
  detail_->setMaxLines(2);
  detail_->setFont(tablesFont(this, lineDetailPixelSize, false));
  detail_->setColor(QColor::fromRgb(palette::mutedText));
  column->addWidget(detail_);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  // With a minimum of 0, minus on a quantity of 1 asks for 0; what becomes of the line is up to
  // the receiver.
  stepper_ = new QuantityStepper(
      line.quantity,
      [this](int quantity) {
        // Reads the member, not the constructor's argument, so a press after setLine reports the
        // newer line and no reference outlives the constructor.
        if (onQuantityChanged_) onQuantityChanged_(line_, quantity);
      },
      0, this);
  stepper_->setObjectName(QStringLiteral("cart-line-quantity"));
  row->addWidget(stepper_);
  row->addStretch(1);
  total_ = tablesLabel(QStringLiteral("cart-line-total"), QString(), tablesFont(this, lineTotalPixelSize, true),
                       QColor::fromRgb(palette::text), this);
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(total_);
  column->addLayout(row);
  setLine(line);
}

void CartLineRow::setLine(const CartLine& line) {
  line_ = line;
  name_->setText(line.item.name);
  const QString detail = line.detailLabel();
  detail_->setText(detail);
  // A hidden label takes neither height nor spacing in the layout, so a line without details
  // leaves no gap.
  detail_->setVisible(!detail.isEmpty());
  // setValue does not call back, so refreshing a row never asks for another change.
  stepper_->setValue(line.quantity);
  total_->setText(formatMoney(line.lineTotal()));
}

}  // namespace corvel
