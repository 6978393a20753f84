/*
 * Shows an order's dish lines above its money rows on one card. The constructor builds the list, a
 * divider and the fixed rows once, and setOrder then only updates them: the list matches lines to
 * items by id, and the rows change their text and visibility. The money rows stay hidden until the
 * first setOrder.
 */
#include "app/features/orders/order_detail_totals.h"

#include "app/core/format/money_format.h"
#include "app/features/orders/order_detail_style.h"
#include "app/ui/lists/keyed_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvel {

namespace {

constexpr TextPair deliveryFee{"Phí giao hàng:", "Delivery fee:"};
constexpr TextPair subtotalLabel{"Tạm tính", "Subtotal"};
constexpr TextPair discountLabel{"Giảm giá", "Discount"};
constexpr TextPair totalLabel{"Tổng cộng", "Total"};

}  // namespace

OrderDetailTotals::OrderDetailTotals(OrderItemLine::PickStatus pick, QWidget* parent)
    : CardBox(CardStyle{}, parent), pick_(std::move(pick)) {
  QVBoxLayout* column = shapeDetailCard(this, QStringLiteral("order-totals-card"));
  lines_ = new KeyedList(this);
  lines_->setObjectName(QStringLiteral("order-item-lines"));
  lines_->buildOnlyInView();
  lines_->setSpacing(0, 0);
  column->addWidget(lines_);
  QWidget* divider = detailDivider(this);
  divider->setObjectName(QStringLiteral("order-totals-divider"));
  column->addWidget(divider);
  // Rows appear on the card in the order of these calls, as addMoneyRow appends to the card's
  // layout.
  shipping_ = addMoneyRow("order-shipping-fee", deliveryFee, false, palette::text);
  subtotal_ = addMoneyRow("order-subtotal", subtotalLabel, false, palette::text);
  discount_ = addMoneyRow("order-discount", discountLabel, false, detailGreen);
  total_ = addMoneyRow("order-total", totalLabel, true, palette::text);
}

// Relies on the card already having its layout, so shapeDetailCard has to run first. The row
// starts hidden and empty, and the card owns the widgets behind the returned pointers.
OrderDetailTotals::MoneyRow OrderDetailTotals::addMoneyRow(const char* key, const TextPair& name, bool strong,
                                                           QRgb colour) {
  MoneyRow money;
  money.row = new QWidget(this);
  auto* row = new QHBoxLayout(money.row);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  row->addWidget(detailLabel(l10nOf(this).text(name), money.row, strong ? 16 : 14, strong));
  money.value = detailLabel(QString(), money.row, strong ? 18 : 14, true, colour);
  money.value->setObjectName(QString::fromLatin1(key));
  money.value->setWordWrap(false);
  row->addWidget(money.value);
  layout()->addWidget(money.row);
  money.row->hide();
  return money;
}

void OrderDetailTotals::setOrder(const Order& order) {
  setKeyedValues(
      *lines_, order.items, [](const OrderItem& item) { return item.id; },
      [this](const OrderItem& item, int) { return new OrderItemLine(item, pick_, lines_); },
      [](QWidget* child, const OrderItem& item, int) { static_cast<OrderItemLine*>(child)->setItem(item); });
  const auto show = [](MoneyRow& money, bool shown, const QString& amount) {
    money.row->setVisible(shown);
    money.value->setText(shown ? amount : QString());
  };
  show(shipping_, order.shippingFee > 0, formatMoney(order.shippingFee));
  // Shown only when it differs from the total: 90000 against a total of 105000 appears, while
  // 90000 against 90000 would just repeat the total row.
  show(subtotal_, order.subtotal > 0 && order.subtotal != order.totalAmount, formatMoney(order.subtotal));
  show(discount_, order.discountAmount > 0, QStringLiteral("\u2212") + formatMoney(order.discountAmount));
  show(total_, true, formatMoney(order.totalAmount));
}

// An item of the order can have no widget while it is far outside the view, so the caller has to
// allow for null, which the cast passes through.
OrderItemLine* OrderDetailTotals::lineFor(const QString& itemId) const {
  return static_cast<OrderItemLine*>(lines_->childFor(itemId));
}

}  // namespace corvel
