/*
 * Shows one ingredient as a clickable card that paints its own background and border and leaves
 * the rest to child widgets. The constructor, setItem and a language change all end in updateView,
 * which settles low_ once and passes it to the quantity's colour, the bar and the border. Most
 * children are kept and refilled, but the status widget is replaced each time because its type
 * depends on the item. Both callbacks receive the item held at the moment of the press.
 */
#include "app/features/inventory/stock_item_card.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/inventory/format_quantity.h"
#include "app/features/inventory/inventory_texts.h"
#include "app/features/inventory/stock_item_status.h"
#include "app/features/inventory/stock_level_bar.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/shrink_to_fit_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr int stockImportHeight = 34;

}  // namespace

StockItemCard::StockItemCard(InventoryItem item, ItemAction onEdit, ItemAction onImport, QWidget* parent)
    : QAbstractButton(parent), item_(std::move(item)), onEdit_(std::move(onEdit)), onImport_(std::move(onImport)) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
  column->setSpacing(10);

  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  name_ = new ElidedLabel(QString(), this);
  name_->setObjectName(QStringLiteral("stock-name"));
  name_->setFont(appFont(15, 700));
  name_->setColor(QColor::fromRgb(palette::text));
  name_->setMaxLines(1);
  // Lets the mouse through, so a press on the name reaches the card and counts as its click; the
  // quantity and the status do the same.
  name_->setAttribute(Qt::WA_TransparentForMouseEvents);
  top->addWidget(name_, 1);
  quantity_ = new ShrinkToFitLabel(QString(), this);
  quantity_->setObjectName(QStringLiteral("stock-quantity"));
  quantity_->setFont(appFont(15, 700));
  quantity_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  quantity_->setAttribute(Qt::WA_TransparentForMouseEvents);
  top->addWidget(quantity_, 0);
  column->addLayout(top);

  statusRow_ = new QHBoxLayout;
  statusRow_->setSpacing(8);
  // The stretch keeps Import at the right edge. updateView later inserts the status at index 0, in
  // front of it.
  statusRow_->addStretch(1);
  import_ = new PrimaryButton(QString(), this);
  import_->setObjectName(QStringLiteral("stock-import"));
  import_->setIconName(QStringLiteral("add"));
  import_->setButtonHeight(stockImportHeight);
  import_->setHorizontalPadding(12);
  // Reads item_ when pressed, so a card reused through setItem passes on its new item. The test
  // guards against an empty std::function, which throws when called.
  import_->setOnPressed([this] {
    if (onImport_) onImport_(item_);
  });
  statusRow_->addWidget(import_, 0, Qt::AlignVCenter);
  column->addLayout(statusRow_);

  // The false is only a start value; updateView below passes the real low state.
  bar_ = new StockLevelBar(item_, false, this);
  column->addWidget(bar_);

  connect(this, &QAbstractButton::clicked, this, [this] {
    if (onEdit_) onEdit_(item_);
  });
  // Has to come last, as it fills the widgets created above.
  updateView();
}

void StockItemCard::setItem(InventoryItem item) {
  // An equal item changes nothing, which spares the rebuild of the status widget and a repaint.
  if (item == item_) return;
  item_ = std::move(item);
  updateView();
}

void StockItemCard::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  // The name carries the item's id, so it is set again whenever the card takes another item.
  setObjectName(QStringLiteral("kho:") + item_.id);
  low_ = isLowStock(item_);
  name_->setText(item_.name);
  const QString quantity = formatQuantity(item_.currentQuantity) + QLatin1Char(' ') + item_.unit;
  quantity_->setText(quantity);
  quantity_->setColor(QColor::fromRgb(low_ ? palette::dangerText : palette::text));
  import_->setText(l10n.text(inventory_texts::import));

  const StockItemStatus status = stockItemStatus(item_, l10n);
  statusText_ = status.text;
  // Deleting the widget also takes it out of the layout. On the first run status_ is null and the
  // delete does nothing; both branches below then assign a new one.
  delete status_;
  if (status.chipTone) {
    status_ = new StatusChip(status.text, *status.chipTone, {}, true, this);
  } else {
    auto* plain = new ShrinkToFitLabel(status.text, this);
    plain->setFont(appFont(13, 500));
    plain->setColor(QColor::fromRgb(palette::mutedText));
    status_ = plain;
  }
  status_->setObjectName(QStringLiteral("stock-status"));
  status_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Maximum holds the status to its preferred width and lets it shrink on a narrow card, so spare
  // room goes to the stretch.
  status_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  status_->setMinimumWidth(0);
  statusRow_->insertWidget(0, status_, 0, Qt::AlignVCenter);
  // A child created while the card is already visible starts hidden, so it is shown here.
  status_->show();

  bar_->setItem(item_, low_);
  setText(item_.name);
  // Gives assistive technology the whole card in one phrase, such as "Rice, 5 kg, In stock". The
  // button's text set above is not drawn, because paintEvent does not use it.
  setAccessibleName(item_.name + QStringLiteral(", ") + quantity + QStringLiteral(", ") + status.text);
  update();
}

QColor StockItemCard::borderColor() const { return QColor::fromRgb(low_ ? palette::danger : palette::outline); }

qreal StockItemCard::borderWidth() const { return low_ ? lowBorderWidth : 1; }

void StockItemCard::resizeEvent(QResizeEvent* event) {
  QAbstractButton::resizeEvent(event);
  // Caps the quantity so that the name keeps the larger part: a card 228 wide has 200 inside its
  // padding, which gives the quantity at most 90. The max with 0 covers a card narrower than its
  // padding.
  const int inner = width() - 2 * cardPadding;
  quantity_->setMaximumWidth(std::max(0, static_cast<int>(inner * quantityShareMax)));
}

void StockItemCard::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  // The texts were looked up in the old language and stored in the widgets, so they are fetched
  // again.
  if (event->type() == QEvent::LanguageChange) updateView();
}

void StockItemCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal border = borderWidth();
  painter.setPen(QPen(borderColor(), border));
  painter.setBrush(QColor::fromRgb(palette::surface));
  // A pen is centred on its path, so moving in by half its width, 0.75 for a low card, keeps the
  // whole stroke inside the widget.
  const qreal inset = border / 2;
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cardRadius, cardRadius);
  // The focus ring goes over the border, without a brush so that it does not fill the card again.
  if (hasFocus()) {
    painter.setPen(QPen(QColor::fromRgb(palette::accent), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cardRadius, cardRadius);
  }
}

}  // namespace corvel
