/*
 * Shows a payslip's lines as rows of a KeyedList and paints the card and the dividers behind them.
 * setPayslip hands the list one key per line, a function that builds a row and one that refills
 * it. paintEvent later asks the list for the same keys and uses the geometry of the built rows to
 * place the dividers, so row spacing and painting share payslipRowGap.
 */
#include "app/features/payroll/payslip_breakdown.h"

#include "app/core/format/money_format.h"
#include "app/features/payroll/payroll_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel {
namespace {

// The space on each side of a divider; with the 1-pixel line between them, two rows stand 12 + 1 +
// 12 = 25 pixels apart.
constexpr int payslipRowGap = 12;

}  // namespace

PayslipLineRow::PayslipLineRow(const PayslipLine& line, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  label_ = new ElidedLabel({}, this);
  label_->setObjectName(QStringLiteral("payslip-line-label"));
  label_->setFont(appFont(14));
  label_->setColor(QColor::fromRgb(palette::mutedText));
  // The label takes the spare width and is the part that gets cut when space is short; the amount
  // stays whole on one line.
  row->addWidget(label_, 1);
  amount_ = new PlainLabel({}, appFont(15, 700), palette::text, this);
  amount_->setObjectName(QStringLiteral("payslip-line-amount"));
  amount_->setWordWrap(false);
  row->addWidget(amount_);
  setLine(line);
}

// Also refills a reused row, so text and colour are set on both branches: a row that showed a
// deduction must lose its red when it next shows an earning. The sign comes from the line's kind,
// not from the amount.
void PayslipLineRow::setLine(const PayslipLine& line) {
  label_->setText(line.label);
  const QString money = formatMoney(line.amount);
  amount_->setText(line.isDeduction() ? QChar(0x2212) + money : money);
  amount_->setColor(QColor::fromRgb(line.isDeduction() ? palette::dangerText : palette::text));
}

QString PayslipLineRow::labelText() const { return label_->text(); }
QString PayslipLineRow::amountText() const { return amount_->text(); }
QColor PayslipLineRow::amountColor() const { return amount_->color(); }

PayslipBreakdown::PayslipBreakdown(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("payslip-breakdown"));
  auto* column = makeColumn(this, 0, 16);
  rows_ = new KeyedList(this);
  rows_->buildOnlyInView();
  rows_->setSpacing(0, payslipRowGap * 2 + 1);
  column->addWidget(rows_);
}

void PayslipBreakdown::setPayslip(const Payslip& payslip) {
  QList<PayslipLine> lines = payslip.lines;
  if (lines.isEmpty()) {
    PayslipLine gross;
    gross.label = l10nOf(this).text(payroll_texts::gross);
    gross.amount = payslip.gross;
    lines.append(gross);
  }
  QStringList keys;
  // Keys are positions, not labels, so two lines with the same label still get different keys:
  // "payslip-line-0", "payslip-line-1".
  for (qsizetype i = 0; i < lines.size(); ++i) keys.append(QStringLiteral("payslip-line-") + QString::number(i));
  rows_->setItems(
      keys,
      [this, lines, keys](int index) -> QWidget* {
        // The functions hold their own copies of the lines and keys, because the list may build a
        // row after setPayslip has returned.
        auto* row = new PayslipLineRow(lines[index], rows_);
        row->setObjectName(keys[index]);
        return row;
      },
      [lines](QWidget* child, int index) { static_cast<PayslipLineRow*>(child)->setLine(lines[index]); });
  // The dividers are painted by this widget, not by the rows, so it has to repaint when the rows
  // change.
  update();
}

// The card, and a thin line in the middle of the gap between two rows.
void PayslipBreakdown::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCard(p, QRectF(rect()), CardStyle{.fill = palette::surface, .border = palette::outline, .radius = 16});
  // Smoothing is wanted for the round corners only; without it the 1-pixel line stays sharp.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor::fromRgb(palette::divider), 1));
  const QStringList keys = rows_->keys();
  // Stops before the last key, as a divider belongs between two rows: three rows give two lines,
  // and one row or none gives no line.
  for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
    const QWidget* row = rows_->childFor(keys[i]);
    // A row out of view may not be built yet and then has no geometry to measure.
    if (!row) continue;
    // bottom() is the last pixel inside the row, hence the extra 1. A row 20 high at the top of
    // the list has bottom 19; the gap covers 20 to 44 and the line falls on 32, with 12 pixels on
    // each side.
    const int y = rows_->y() + row->geometry().bottom() + payslipRowGap + 1;
    p.drawLine(rows_->x(), y, rows_->x() + rows_->width(), y);
  }
}

}  // namespace corvel
