/*
 * Builds the two views of a table's cart, a full panel and a compact bar. The constructors lay out
 * the fixed texts and keep pointers to the parts that change; those parts stay blank until the
 * first updateView. Quantity changes go from a line's row straight to the cart model. Neither view
 * subscribes to the model, so their owner has to call updateView after a change to the cart, to
 * the session's orders or to the sending state.
 */
#include "app/features/tables/table_order_cart_panel.h"

#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/tables/cart_model.h"
#include "app/features/tables/session_cart_line_row.h"
#include "app/features/tables/table_order_texts.h"
#include "app/features/tables/tables_text_style.h"
#include "app/ui/divider.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair panelAlreadyOrdered{"Đã gọi trước đó", "Already ordered"};
constexpr TextPair barViewCart{"Xem giỏ", "View cart"};

constexpr int panelPadding = 16;
constexpr int panelGap = 12;
constexpr int panelLineGap = 16;

QLabel* panelLabel(const QString& key, const QString& text, const QFont& font, QRgb colour, QWidget* parent) {
  return tablesLabel(key, text, font, QColor::fromRgb(colour), parent);
}

}  // namespace

// The table label is written into the title once, here; updateView doesn't touch it, so another
// table needs another panel.
TableOrderCartPanel::TableOrderCartPanel(const QString& tableLabel, CartModel* cart, std::function<void()> onSend,
                                         QWidget* parent)
    : QWidget(parent), cart_(cart) {
  setObjectName(QStringLiteral("order-cart-panel"));
  const AppLocalizations& texts = l10nOf(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
  column->setSpacing(panelGap);
  QLabel* title = panelLabel(QStringLiteral("order-cart-title"), texts.text(cartTitleText) + tableLabel,
                             tablesFont(this, 16, true), palette::text, this);
  title->setWordWrap(true);
  column->addWidget(title);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  // The content follows the viewport's width, so with the horizontal bar off the lines fit
  // themselves to the panel instead of running out of view.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* linesBox = new QWidget(scroll_);
  auto* linesColumn = new QVBoxLayout(linesBox);
  linesColumn->setContentsMargins(0, 0, 0, 0);
  lines_ = new KeyedList(linesBox);
  lines_->setObjectName(QStringLiteral("order-cart-lines"));
  lines_->buildOnlyInView();
  lines_->setSpacing(0, panelLineGap);
  linesColumn->addWidget(lines_);
  // Takes the spare height below a short list, so the lines stay at the top.
  linesColumn->addStretch(1);
  scroll_->setWidget(linesBox);
  // Must come after setWidget, which turns the background fill on for the widget it receives. Set
  // earlier, it would be undone and the box would cover the panel's own background.
  linesBox->setAutoFillBackground(false);
  column->addWidget(scroll_, 1);
  empty_ = panelLabel(QStringLiteral("order-cart-empty"), texts.text(cartEmptyText), tablesFont(this, 14, false),
                      palette::mutedText, this);
  empty_->setWordWrap(true);
  column->addWidget(empty_);
  // Matters only while the scroll area is hidden: this spacer then takes the free height, keeping
  // the empty text under the title and the total at the bottom. With lines shown, the scroll
  // area's stretch of 1 wins over this 0.
  column->addStretch(0);

  // A widget of its own, so the divider, heading and figures can be shown or hidden together.
  ordered_ = new QWidget(this);
  ordered_->setObjectName(QStringLiteral("order-already-ordered"));
  auto* orderedColumn = new QVBoxLayout(ordered_);
  orderedColumn->setContentsMargins(0, 0, 0, 0);
  orderedColumn->setSpacing(4);
  orderedColumn->addWidget(new Divider(Qt::Horizontal, ordered_));
  orderedColumn->addWidget(
      panelLabel(QString(), texts.text(panelAlreadyOrdered), tablesFont(this, 13, true), palette::mutedText, ordered_));
  orderedFigures_ = panelLabel(QStringLiteral("order-already-ordered-figures"), QString(), tablesFont(this, 13, false),
                               palette::mutedText, ordered_);
  orderedFigures_->setWordWrap(true);
  orderedColumn->addWidget(orderedFigures_);
  column->addWidget(ordered_);

  column->addWidget(new Divider(Qt::Horizontal, this));
  auto* totalRow = new QHBoxLayout;
  QLabel* totalLabel =
      panelLabel(QString(), texts.text(cartTotalAddedText), tablesFont(this, 14, false), palette::text, this);
  // The label takes the spare width and wraps, which leaves the amount beside it room on narrow
  // panels.
  totalLabel->setWordWrap(true);
  totalRow->addWidget(totalLabel, 1);
  total_ = panelLabel(QStringLiteral("order-cart-total"), QString(), tablesFont(this, 16, true), palette::accent, this);
  totalRow->addWidget(total_);
  column->addLayout(totalRow);

  send_ = new PrimaryButton(texts.text(cartSendText), this);
  send_->setObjectName(QStringLiteral("order-send"));
  send_->setButtonHeight(buttonHeight);
  send_->setOnPressed(std::move(onSend));
  column->addWidget(send_);
}

// Brings every changing part up to date from the cart, the summary and the sending flag. It can be
// called repeatedly: rows whose key is still present are given their new line instead of being
// built again.
void TableOrderCartPanel::updateView(const std::optional<SessionOrdersSummary>& summary, bool sending) {
  const AppLocalizations& texts = l10nOf(this);
  // The callback captures this local pointer instead of the panel, so the rows depend only on the
  // cart staying alive.
  CartModel* cart = cart_;
  const CartLineRow::OnQuantityChanged ask = [cart](const CartLine& line, int quantity) {
    cart->setLineQuantity(line, quantity);
  };
  setKeyedValues(
      *lines_, cart_->lines(), [](const CartLine& line) { return line.cartLineKey(); },
      [this, ask](const CartLine& line, int) -> QWidget* { return new CartLineRow(line, ask, lines_); },
      [](QWidget* row, const CartLine& line, int) { static_cast<CartLineRow*>(row)->setLine(line); });
  // Exactly one of the two is visible, depending on whether the cart has lines.
  scroll_->setVisible(!cart_->isEmpty());
  empty_->setVisible(cart_->isEmpty());

  // Sums quantities, not lines: two active lines of 2 and 3 give 5. Without a summary the count
  // stays 0 and the section is hidden.
  qint64 orderedCount = 0;
  if (summary) {
    for (const SessionOrderLine& line : activeSessionLines(*summary)) orderedCount += line.quantity;
  }
  ordered_->setVisible(orderedCount > 0);
  // A count above 0 is possible only with a summary, so reading its total here is valid. The
  // amount is the summary's own total and isn't added up from the counted lines.
  if (orderedCount > 0) {
    orderedFigures_->setText(QString::number(orderedCount) + texts.text(cartItemsText) + QStringLiteral(" · ") +
                             formatMoney(summary->totalAmount));
  }
  total_->setText(formatMoney(cart_->cartTotal()));
  // Disabled during a send, so a second press can't start another one, and with an empty cart,
  // when there is nothing to send.
  send_->setEnabled(!cart_->isEmpty() && !sending);
}

// The bar keeps no cart pointer; updateView receives the cart each time and only reads it.
TableOrderCartBar::TableOrderCartBar(std::function<void()> onViewCart, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("order-cart-bar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(panelPadding, 12, panelPadding, 12);
  row->setSpacing(panelGap);
  auto* figures = new QVBoxLayout;
  figures->setSpacing(2);
  count_ = panelLabel(QStringLiteral("order-cart-bar-count"), QString(), tablesFont(this, 13, false),
                      palette::mutedText, this);
  figures->addWidget(count_);
  total_ =
      panelLabel(QStringLiteral("order-cart-bar-total"), QString(), tablesFont(this, 17, true), palette::text, this);
  figures->addWidget(total_);
  row->addLayout(figures, 1);
  view_ = new PrimaryButton(l10nOf(this).text(barViewCart), this);
  view_->setObjectName(QStringLiteral("order-view-cart"));
  // Shares the panel's height constant, so the main button is equally tall in both layouts.
  view_->setButtonHeight(TableOrderCartPanel::buttonHeight);
  view_->setOnPressed(std::move(onViewCart));
  row->addWidget(view_);
}

void TableOrderCartBar::updateView(const CartModel& cart, bool sending) {
  count_->setText(QString::number(cart.cartItemCount()) + l10nOf(this).text(cartItemsText));
  total_->setText(formatMoney(cart.cartTotal()));
  // Unlike the panel's send button, this one stays enabled for an empty cart; only a running send
  // blocks it.
  view_->setEnabled(!sending);
}

void TableOrderCartBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(palette::surface));
  painter.setPen(QPen(QColor::fromRgb(palette::divider), 1));
  // A pen 1 wide is centred on its path, so at y = 0.5 it covers 0 to 1, exactly the top row of
  // pixels. At y = 0 half of it would fall outside the bar.
  painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

}  // namespace corvel
