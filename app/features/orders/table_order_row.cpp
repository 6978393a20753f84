/*
 * Builds a tappable tile whose labels and badges are created once and refilled in place. The
 * constructor, setOrder() and a locale change all end in updateView(), which writes the texts from
 * order_. Resizing goes through applyWidths(), which only caps the number and the status.
 */
#include "app/features/orders/table_order_row.h"

#include "app/core/format/money_format.h"
#include "app/features/orders/order_age_chip.h"
#include "app/features/orders/order_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/layout_boundary.h"
#include "app/ui/palette.h"

#include <QEvent>
#include <QHBoxLayout>

namespace corvel {
namespace {

constexpr TextPair orderNumberPrefix{"Đơn #", "Order #"};
constexpr qreal numberShare = 0.4;
constexpr qreal statusShare = 0.3;

ElidedLabel* oneLine(const QString& key, const QFont& font, QRgb colour, QWidget* parent) {
  auto* label = new ElidedLabel({}, parent);
  label->setObjectName(key);
  label->setMaxLines(1);
  label->setFont(font);
  label->setColor(QColor::fromRgb(colour));
  return label;
}

}  // namespace

TableOrderRow::TableOrderRow(Order order, OnTap onTap, QWidget* parent)
    : PressableInkTile(parent), order_(std::move(order)), onTap_(std::move(onTap)) {
  // The card uses the same text as this row's key in its list. setOrder() does not renew it, so a
  // row must keep getting orders with the id it was built with.
  setObjectName(QStringLiteral("dong:") + order_.id);
  setMouseCursor(Qt::PointingHandCursor);
  auto* body = new QWidget(this);
  auto* column = makeColumn(body, 4, QMargins(8, 8, 8, 8));

  auto* first = new QHBoxLayout;
  first->setContentsMargins(0, 0, 0, 0);
  first->setSpacing(6);
  number_ = oneLine(QStringLiteral("order-row-number"), appFont(14, 700), palette::text, body);
  age_ = new OrderAgeChip(order_.createdAt, appFont(12.5, 500), QStringLiteral("· "), body);
  status_ = new StatusBadge(order_.status, true, StatusKind::order, body);
  status_->setObjectName(QStringLiteral("order-row-status"));
  first->addWidget(number_);
  // The space between the age and the status is the layout's own: a status of another width
  // then moves only itself, and the age is neither resized nor repainted.
  first->addWidget(age_);
  first->addStretch(1);
  first->addWidget(status_, 0, Qt::AlignRight | Qt::AlignVCenter);
  column->addLayout(first);

  auto* second = new QHBoxLayout;
  second->setContentsMargins(0, 0, 0, 0);
  second->setSpacing(8);
  summary_ = oneLine(QStringLiteral("order-row-summary"), appFont(13, 500), palette::mutedText, body);
  total_ = oneLine(QStringLiteral("order-row-total"), appFont(13.5, 700), palette::text, body);
  second->addWidget(summary_, 1);
  second->addWidget(total_);
  column->addLayout(second);

  // The payment badge has a widget of its own around it, so that hiding that widget takes the
  // whole line out of the column.
  paymentLine_ = new QWidget(body);
  auto* third = new QHBoxLayout(paymentLine_);
  third->setContentsMargins(0, 0, 0, 0);
  third->addStretch(1);
  payment_ = new StatusBadge(order_.paymentStatus, true, StatusKind::payment, paymentLine_);
  payment_->setObjectName(QStringLiteral("order-row-payment"));
  third->addWidget(payment_);
  column->addWidget(paymentLine_);

  // The row's own changes (its status chip, its age, its texts) stop at the row unless its size
  // changes: a card can hold hundreds of rows.
  setContent(new LayoutBoundary(body, this));
  // Reads order_ at the moment of the press, so a tap after setOrder() hands over the new state.
  // An empty callback is ignored.
  setOnPressed([this] {
    if (onTap_) onTap_(order_);
  });
  updateView();
}

void TableOrderRow::setOrder(Order order) {
  // An equal order leaves the labels untouched and costs no repaint.
  if (order == order_) return;
  order_ = std::move(order);
  updateView();
}

void TableOrderRow::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  number_->setText(l10n.text(orderNumberPrefix) + order_.orderNumber);
  status_->setStatus(order_.status);
  summary_->setText(alertItemSummary(order_, l10n));
  total_->setText(formatMoney(order_.totalAmount));
  // The comparison ignores case, so "paid" counts as paid; any other text, an empty one included,
  // shows the payment line.
  const bool unpaid = order_.paymentStatus.toUpper() != QLatin1String("PAID");
  paymentLine_->setVisible(unpaid);
  if (unpaid) payment_->setStatus(order_.paymentStatus);
  setSemanticLabel(number_->text());
}

void TableOrderRow::applyWidths() {
  // The 16 is the column's left and right margin of 8 each. A row 316 wide leaves 300, so the
  // number gets at most 120 and the status at most 90. The lower bound of 0 keeps the maximum
  // widths from going negative.
  const int inner = qMax(0, width() - 16);
  number_->setMaximumWidth(static_cast<int>(inner * numberShare));
  status_->setMaximumWidth(static_cast<int>(inner * statusShare));
}

void TableOrderRow::resizeEvent(QResizeEvent* event) {
  PressableInkTile::resizeEvent(event);
  applyWidths();
}

void TableOrderRow::changeEvent(QEvent* event) {
  PressableInkTile::changeEvent(event);
  // The prefix and the summary come from the localizations, so they have to be written again in
  // the new language.
  if (event->type() == QEvent::LocaleChange) updateView();
}

}  // namespace corvel
