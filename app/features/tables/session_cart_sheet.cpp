/*
 * Builds the cart sheet and redraws it from the model on each changed signal. A stepper press
 * passes from the row to quantityChanged, which the builder function connects to the cart's
 * setLineQuantity, so the sheet itself only reads the cart. The two buttons merely close the route
 * with an action; the coroutine at the end hands that action to its caller, who does the sending.
 */
#include "app/features/tables/session_cart_sheet.h"

#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/tables/cart_model.h"
#include "app/features/tables/session_cart_line_row.h"
#include "app/features/tables/table_order_texts.h"
#include "app/features/tables/tables_text_style.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "app/ui/divider.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair cartSheetNoteStart{"Món sẽ được gửi vào phiên #", "Items will be added to session #"};
constexpr TextPair cartSheetNoteEnd{" và báo bếp", " and sent to the kitchen"};
constexpr TextPair cartSheetAddMore{"Thêm món nữa", "Add more"};

constexpr int cartSheetPadding = 20;
constexpr int cartSheetGap = 12;
constexpr int cartSheetLineGap = 14;

}  // namespace

// Without a parent the route becomes the parent, which is the case for sheets made by
// buildSessionCartSheet.
SessionCartSheet::SessionCartSheet(ModalRoute* route, QString tableLabel, const CartModel* cart, QWidget* parent)
    : QWidget(parent ? parent : route), route_(route), cart_(cart) {
  setObjectName(QStringLiteral("session-cart-sheet"));
  const AppLocalizations& texts = l10nOf(parent ? parent : route);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(cartSheetPadding, 8, cartSheetPadding, cartSheetPadding);
  column->setSpacing(cartSheetGap);

  auto* title = new PlainLabel(texts.text(cartTitleText) + tableLabel, tablesFont(this, 18, true), palette::text, this);
  title->setObjectName(QStringLiteral("cart-sheet-title"));
  column->addWidget(title);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Only the lines scroll. The total, the note and the buttons sit outside this area, so a long
  // cart does not push them away.
  scroll_->setMaximumHeight(linesMaxHeight);
  scroll_->viewport()->setAutoFillBackground(false);
  lines_ = new KeyedList(scroll_);
  lines_->setObjectName(QStringLiteral("cart-sheet-lines"));
  lines_->buildOnlyInView();
  lines_->setSpacing(0, cartSheetLineGap);
  scroll_->setWidget(lines_);
  // Has to follow setWidget, which switches the background fill of the widget it receives back on.
  lines_->setAutoFillBackground(false);
  column->addWidget(scroll_);
  empty_ = new PlainLabel(texts.text(cartEmptyText), tablesFont(this, 14, false), palette::mutedText, this);
  empty_->setObjectName(QStringLiteral("cart-sheet-empty"));
  empty_->setAlignment(Qt::AlignCenter);
  column->addWidget(empty_);

  column->addWidget(new Divider(Qt::Horizontal, this));
  auto* totalRow = new QHBoxLayout;
  totalRow->addWidget(tablesLabel(QString(), texts.text(cartTotalAddedText), tablesFont(this, 15, true),
                                  QColor::fromRgb(palette::text), this),
                      1);
  total_ = tablesLabel(QStringLiteral("cart-sheet-total"), QString(), tablesFont(this, 16, true),
                       QColor::fromRgb(palette::accent), this);
  totalRow->addWidget(total_);
  column->addLayout(totalRow);

  // The label goes between the two halves: for a label of 5 the English note reads "Items will be
  // added to session #5 and sent to the kitchen".
  auto* note = new PlainLabel(texts.text(cartSheetNoteStart) + tableLabel + texts.text(cartSheetNoteEnd),
                              tablesFont(this, 12, false), palette::mutedText, this);
  note->setObjectName(QStringLiteral("cart-sheet-note"));
  note->setAlignment(Qt::AlignCenter);
  column->addWidget(note);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(cartSheetGap);
  auto* addMore = new SecondaryButton(texts.text(cartSheetAddMore), this);
  addMore->setObjectName(QStringLiteral("cart-sheet-add-more"));
  addMore->setButtonHeight(buttonHeight);
  addMore->setOnPressed([this] {
    if (route_) route_->pop(CartSheetAction::addMore);
  });
  buttons->addWidget(addMore, 1);
  send_ = new PrimaryButton(texts.text(cartSendText), this);
  send_->setObjectName(QStringLiteral("cart-sheet-send"));
  send_->setButtonHeight(buttonHeight);
  send_->setOnPressed([this] {
    // Nothing is sent from here; the value popped is the result of the awaited sheet.
    if (route_) route_->pop(CartSheetAction::send);
  });
  buttons->addWidget(send_, 1);
  column->addLayout(buttons);

  if (cart_) connect(cart_, &CartModel::changed, this, &SessionCartSheet::updateView);
  // The first fill. It must come after the widgets above are created, because updateView uses the
  // scroll area, the list, the empty text, the total and the send button.
  updateView();
}

void SessionCartSheet::updateView() {
  // Lines at 0 or below are left out: quantities 2, 0 and 1 give two rows, and a cart holding only
  // zeros counts as empty. The QPointer turns null once the cart is destroyed, which also leads to
  // the empty view.
  QList<CartLine> shown;
  if (cart_) {
    for (const CartLine& line : cart_->lines()) {
      if (line.quantity > 0) shown.push_back(line);
    }
  }
  // Summed over the lines shown, so the figure agrees with the rows: line totals of 90000 and
  // 45000 give 135000.
  qint64 total = 0;
  for (const CartLine& line : shown) total += line.lineTotal();
  // Each row gets a copy of this function. It captures the sheet, which owns the list and so
  // outlives the rows in it.
  const CartLineRow::OnQuantityChanged ask = [this](const CartLine& line, int quantity) {
    Q_EMIT quantityChanged(line, quantity);
  };
  // The key ties a row to its cart line, and the last callback updates a row through setLine. Its
  // static_cast is valid because the builder callback creates nothing but SessionCartLineRow.
  setKeyedValues(
      *lines_, shown, [](const CartLine& line) { return line.cartLineKey(); },
      [this, ask](const CartLine& line, int) -> QWidget* { return new SessionCartLineRow(line, ask, lines_); },
      [](QWidget* row, const CartLine& line, int) { static_cast<SessionCartLineRow*>(row)->setLine(line); });
  // Exactly one of the list and the empty text is meant to show, and an empty cart also disables
  // sending.
  scroll_->setVisible(!shown.isEmpty());
  empty_->setVisible(shown.isEmpty());
  total_->setText(formatMoney(total));
  send_->setEnabled(!shown.isEmpty());
}

namespace {

QWidget* buildSessionCartSheet(ModalRoute* route, const QString& tableLabel, CartModel* cart) {
  auto* sheet = new SessionCartSheet(route, tableLabel, cart);
  // The sheet holds the cart as const, so this connection is its one path to a change. Qt drops it
  // when either object is destroyed.
  QObject::connect(sheet, &SessionCartSheet::quantityChanged, cart, &CartModel::setLineQuantity);
  return sheet;
}

}  // namespace

QCoro::Task<std::optional<CartSheetAction>> showSessionCartSheet(QWidget* context, QString tableLabel,
                                                                 CartModel* cart) {
  // The label is captured by copy but the cart by pointer, so the cart has to be alive when the
  // route runs the builder and while steppers can be pressed.
  ModalBuilder builder = [tableLabel, cart](ModalRoute* route) {
    return buildSessionCartSheet(route, tableLabel, cart);
  };
  QCoro::Task<std::optional<CartSheetAction>> pending =
      showAppBottomSheet<CartSheetAction>(std::move(builder), context, true);
  co_return co_await std::move(pending);
}

}  // namespace corvel
