/*
 * Shows one order on a pressable card and opens that order's page on a press. The constructor
 * builds the labels empty; fill() then writes the held copy of the order into them, and setOrder()
 * calls it again when the order differs. The time label's width is settled apart from the texts,
 * by an event filter that follows resizes of the left column. The outline and the hover tint are
 * painted by the card itself, behind its child widgets.
 */
#include "app/features/orders/history_order_card.h"

#include "app/core/format/date_format.h"
#include "app/core/format/money_format.h"
#include "app/core/net/path_segment.h"
#include "app/features/orders/order_history.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"
#include "app/ui/shrink_to_fit_label.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace corvel {
namespace {

constexpr TextPair historyOrderPrefix{"Đơn #", "Order #"};
constexpr TextPair historyItemsSuffix{" món", " items"};

// Gives spawn() a task without a value by dropping the pushed route's result. The task is taken by
// value, so it lives in this coroutine's frame after the press handler has returned.
QCoro::Task<> historyOpenPushed(QCoro::Task<QVariant> pushed) { (void)co_await std::move(pushed); }

}  // namespace

HistoryOrderCard::HistoryOrderCard(const Order& order, QWidget* parent) : PressableInkTile(parent), order_(order) {
  setObjectName(QStringLiteral("history-card-") + order.id);
  setMouseCursor(Qt::PointingHandCursor);
  auto* content = new QWidget(this);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(10);

  left_ = new QWidget(content);
  auto* leftColumn = makeColumn(left_, 4);
  auto* numberRow = new QHBoxLayout;
  numberRow->setContentsMargins(0, 0, 0, 0);
  numberRow->setSpacing(4);
  number_ = new ShrinkToFitLabel({}, left_);
  number_->setObjectName(QStringLiteral("history-card-number"));
  number_->setFont(appFont(15, 700));
  number_->setColor(QColor::fromRgb(palette::text));
  numberRow->addWidget(number_);
  time_ = new ElidedLabel({}, left_);
  time_->setObjectName(QStringLiteral("history-card-time"));
  time_->setFont(appFont(13));
  time_->setColor(QColor::fromRgb(palette::mutedText));
  numberRow->addWidget(time_, 1);
  leftColumn->addLayout(numberRow);
  details_ = new ElidedLabel({}, left_);
  details_->setObjectName(QStringLiteral("history-card-details"));
  details_->setFont(appFont(13));
  details_->setColor(QColor::fromRgb(palette::mutedText));
  leftColumn->addWidget(details_);
  row->addWidget(left_, 3);
  left_->installEventFilter(this);

  right_ = new QWidget(content);
  auto* rightColumn = makeColumn(right_, 6);
  total_ = new ShrinkToFitLabel({}, right_);
  total_->setObjectName(QStringLiteral("history-card-total"));
  total_->setFont(appFont(15, 700));
  total_->setColor(QColor::fromRgb(palette::text));
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rightColumn->addWidget(total_);
  status_ = new StatusBadge(order.status, true, StatusKind::order, right_);
  rightColumn->addWidget(status_, 0, Qt::AlignRight);
  row->addWidget(right_, 2);

  setContent(content);
  // The id is read from order_ at the press, so after setOrder() the card opens the order it shows
  // now. With no router found, a press does nothing.
  setOnPressed([this] {
    if (platform::Router* router = platform::Router::of(this)) {
      platform::spawn(historyOpenPushed(router->push(QStringLiteral("/orders/") + pathSegment(order_.id))),
                      QStringLiteral("[history] "));
    }
  });
  fill();
}

void HistoryOrderCard::setOrder(const Order& order) {
  // An equal order returns before any label is touched.
  if (order == order_) return;
  order_ = order;
  fill();
}

// Needs every label in place, which is why the constructor calls it last.
void HistoryOrderCard::fill() {
  const AppLocalizations& l = l10nOf(this);
  number_->setText(l.text(historyOrderPrefix) + order_.orderNumber);
  time_->setText(QStringLiteral("· ") + formatClock(order_.createdAt));
  details_->setText(QString::number(historyItemCount(order_)) + l.text(historyItemsSuffix) + QStringLiteral(" · ") +
                    historyChannelText(l, order_));
  total_->setText(formatMoney(order_.totalAmount));
  status_->setStatus(order_.status);
  setSemanticLabel(number_->text());
}

bool HistoryOrderCard::eventFilter(QObject* watched, QEvent* event) {
  // The column's own resize, not the card's: a grid may size the card before its layout has given
  // the column its share, and the column's width is what the time's line really has.
  if (watched == left_ && event->type() == QEvent::Resize) {
    // Whole pixels: a column 201 wide gives a cap of 100. A resize from 200 to 201, or of the
    // height alone, leaves the cap as it was and skips the extra layout pass below.
    const int cap = qMax(0, left_->width() / 2);
    if (time_->maximumWidth() != cap) {
      time_->setMaximumWidth(cap);
      left_->layout()->activate();  // placed in this frame, not in the next
    }
  }
  return PressableInkTile::eventFilter(watched, event);
}

void HistoryOrderCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool hovered = states().testFlag(InteractionState::hovered);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(hovered ? palette::surfaceMuted : palette::surface));
  // The half-pixel inset keeps the 1-pixel outline inside the widget: on a card 100 wide it runs
  // from 0.5 to 99.5, so the stroke covers 0 to 100 and is not cut off.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

}  // namespace corvel
