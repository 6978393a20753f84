/*
 * Shows one item of an order as a line with quantity, name, amount and status, plus its options
 * and note, and offers the next statuses in a menu. showItem() writes all of it from item_, both
 * at construction and after setItem(). The menu does not change the line: a choice goes to the
 * pick callback, and the new status appears only when setItem() brings it.
 */
#include "app/features/orders/order_item_line.h"

#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/math/saturating.h"
#include "app/features/orders/order_detail_style.h"
#include "app/features/orders/order_detail_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/secondary_button.h"
#include "app/ui/tinted_label.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace corvel {

namespace {

constexpr TextPair itemNotePrefix{"Ghi chú: ", "Note: "};

}  // namespace

// The steps an item may take from its status. The match is exact, and every other status,
// CANCELLED and READY included, gives an empty list, which hides the menu button.
QStringList nextItemStatuses(const QString& status) {
  if (status == QLatin1String("PENDING")) return {QStringLiteral("PREPARING"), QStringLiteral("CANCELLED")};
  if (status == QLatin1String("PREPARING")) return {QStringLiteral("READY"), QStringLiteral("CANCELLED")};
  return {};
}

OrderItemLine::OrderItemLine(const OrderItem& item, PickStatus pick, QWidget* parent)
    : QWidget(parent), item_(item), pick_(std::move(pick)) {
  setObjectName(QStringLiteral("order-item:") + item.id);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(2);
  auto* first = new QHBoxLayout;
  auto* quantity = new TintedLabel(QString(), CardStyle{.fill = detailTealTint, .radius = 6}, detailTeal, this);
  quantity->setFont(appFont(13, 700));
  quantity->setWordWrap(true);
  quantity->setPadding(QMargins(6, 2, 6, 2));
  quantity_ = quantity;
  first->addWidget(quantity_, 0, Qt::AlignTop);
  name_ = detailLabel(QString(), this, 14);
  // Room for two lines of text and 2 px more: a line spacing of 17 caps the height at 36.
  name_->setMaximumHeight(name_->fontMetrics().lineSpacing() * 2 + 2);
  first->addWidget(name_, 1);
  amount_ = detailLabel(QString(), this, 14, true);
  first->addWidget(amount_);
  badge_ = new StatusBadge(item.status, true, StatusKind::order, this);
  first->addWidget(badge_);
  more_ = new SecondaryButton(QString(), this);
  more_->setObjectName(QStringLiteral("order-item-menu"));
  more_->setIconName(QStringLiteral("more_vert"));
  more_->setSemanticLabel(l10nOf(this).text(order_detail_texts::itemStatusMenu));
  more_->setFixedSize(36, 36);
  // Hidden, the button keeps its room: the lines' amounts stay in one column.
  QSizePolicy policy = more_->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  more_->setSizePolicy(policy);
  more_->setOnPressed([this] { popUpMenu(); });
  first->addWidget(more_);
  column->addLayout(first);
  options_ = detailLabel(QString(), this, 12, false, palette::mutedText);
  options_->setContentsMargins(36, 0, 0, 0);
  column->addWidget(options_);
  note_ = detailLabel(QString(), this, 12, false, detailAmber);
  QFont italic = note_->font();
  italic.setItalic(true);
  note_->setFont(italic);
  note_->setContentsMargins(36, 0, 0, 0);
  column->addWidget(note_);
  showItem();
}

void OrderItemLine::setItem(const OrderItem& item) {
  // An unchanged item leaves the labels and an open menu as they are.
  if (item == item_) return;
  item_ = item;
  showItem();
}

void OrderItemLine::showItem() {
  quantity_->setText(QString::number(item_.quantity) + QStringLiteral("×"));
  name_->setText(item_.name);
  // The amount covers the whole line: a price of 25000 with a quantity of 3 shows 75000, formatted
  // as money.
  amount_->setText(formatMoney(saturatingMultiply(item_.price, item_.quantity)));
  badge_->setStatus(item_.status);
  // popUpMenu() asks the same function, so the button is visible exactly when there is something
  // to choose.
  const QStringList next = nextItemStatuses(item_.status);
  more_->setEnabled(!next.isEmpty());
  more_->setVisible(!next.isEmpty());
  // A menu open over choices that no longer apply would write a step the line has left.
  if (menu_ && next != menuChoices_) menu_->close();
  QStringList names;
  for (const OrderItemOption& option : item_.options) names << option.name;
  options_->setText(names.join(QStringLiteral(", ")));
  options_->setVisible(!names.isEmpty());
  // A missing note and an empty one are treated alike: the label is hidden and takes no prefix.
  const bool noted = item_.note && !item_.note->isEmpty();
  note_->setText(noted ? l10nOf(this).text(itemNotePrefix) + *item_.note : QString());
  note_->setVisible(noted);
}

QMenu* OrderItemLine::openMenu() const { return menu_.data(); }

void OrderItemLine::popUpMenu() {
  const QStringList next = nextItemStatuses(item_.status);
  if (next.isEmpty()) return;
  if (menu_) menu_->close();
  auto* menu = new QMenu(more_);
  menu->setObjectName(QStringLiteral("order-item-status-menu"));
  // popup() returns at once, so the menu has to outlive this call; closing it deletes it.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const QString& status : next) {
    menu->addAction(status, this, [this, status] {
      // The callback may be empty. The status is fixed when the menu is built, while the id is
      // read at the choice.
      if (pick_) pick_(item_.id, status);
    });
  }
  // Remembered so that showItem() can close the menu once the item's next steps differ from those
  // offered.
  menuChoices_ = next;
  menu_ = menu;
  // Opens at the button's lower left corner, in screen coordinates.
  menu->popup(more_->mapToGlobal(QPoint(0, more_->height())));
}

}  // namespace corvel
