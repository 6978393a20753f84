/*
 * Lays out a dish as a dimmable block, holding the thumbnail and two text lines, beside a switch.
 * The widgets are made once; refresh() then writes everything that depends on dish_ and
 * categoryName_, and runs after construction, new data, a failed toggle and a language change. The
 * thumbnail's side depends on the window instead, so it is set at construction and again on each
 * resize. Taps on the card and on the switch pass the stored dish to the owner's callbacks.
 */
#include "app/features/menu/dish_card.h"

#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/dish_texts.h"
#include "app/features/menu/dish_thumbnail.h"
#include "app/features/menu/menu_switch.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/form_factor.h"
#include "app/ui/palette.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

namespace corvel {
namespace {

// The breakpoint itself counts as wide: at exactly tabletBreakpoint the side is 48, one pixel
// below it is 44.
int thumbnailSideFor(const QWidget* view) {
  return screenWidth(view) >= tabletBreakpoint ? DishCard::wideThumbnail : DishCard::narrowThumbnail;
}

}  // namespace

DishCard::DishCard(const Dish& dish, const QString& categoryName, NetworkImageLoader* images, OnDish onEdit,
                   OnDish onToggle, QWidget* parent)
    : MenuCard(parent), dish_(dish), categoryName_(categoryName) {
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);

  auto* block = new QWidget(content);
  block->setObjectName(QStringLiteral("dish-card-block"));
  // The effect sits on the block, so the thumbnail and texts fade together, while the switch, a
  // sibling of the block, keeps its full strength.
  dim_ = new QGraphicsOpacityEffect(block);
  block->setGraphicsEffect(dim_);
  auto* blockRow = new QHBoxLayout(block);
  blockRow->setContentsMargins(0, 0, 0, 0);
  blockRow->setSpacing(12);
  // Measured from the parent here; resizeEvent() measures again from the card itself.
  thumbnail_ = new DishThumbnail(dish_.name, dish_.imageUrl, thumbnailSideFor(parent), images, block);
  blockRow->addWidget(thumbnail_, 0, Qt::AlignVCenter);
  auto* texts = new QWidget(block);
  QVBoxLayout* column = makeColumn(texts, 2);
  name_ = new ElidedLabel({}, texts);
  name_->setObjectName(QStringLiteral("dish-name"));
  name_->setFont(appFont(15, 700));
  name_->setColor(QColor::fromRgb(palette::text));
  subtitle_ = new ElidedLabel({}, texts);
  subtitle_->setObjectName(QStringLiteral("dish-subtitle"));
  subtitle_->setFont(appFont(12.5, 500));
  subtitle_->setColor(QColor::fromRgb(palette::mutedText));
  column->addWidget(name_);
  column->addWidget(subtitle_);
  blockRow->addWidget(texts, 1, Qt::AlignVCenter);
  row->addWidget(block, 1);

  switch_ = new MenuSwitch(
      dish_.isActive(),
      [this, onToggle](bool value) {
        // Shows the asked value while the request runs; a failure puts the loaded one back.
        switch_->setChecked(value);
        // The dish still has its loaded status here, so the receiver must not read the asked value
        // from it.
        if (onToggle) onToggle(dish_);
      },
      {}, content);
  switch_->setObjectName(QStringLiteral("dish-status-switch"));
  row->addWidget(switch_, 0, Qt::AlignVCenter);
  setCardContent(content, QMargins(12, 12, 14, 12));

  setOnPressed([this, onEdit] {
    if (onEdit) onEdit(dish_);
  });
  refresh();
}

void DishCard::setDish(const Dish& dish, const QString& categoryName) {
  dish_ = dish;
  categoryName_ = categoryName;
  refresh();
}

void DishCard::showLoadedStatus() { refresh(); }

void DishCard::refresh() {
  const AppLocalizations& l10n = l10nOf(this);
  const QString priceText = formatMoney(dish_.price);
  // Without a category name the separator is left out too, so the line never starts with it. The
  // same text is reused in the semantic label below.
  const QString subtitle = categoryName_.isEmpty()
                               ? priceText
                               : categoryName_ + l10n.text(dish_texts::subtitleSeparator) + priceText;
  thumbnail_->setName(dish_.name);
  thumbnail_->setImageUrl(dish_.imageUrl);
  name_->setText(dish_.name);
  subtitle_->setText(subtitle);
  dim_->setOpacity(contentOpacity());
  // At full opacity the effect is switched off, so the block is painted directly and not through
  // an offscreen image.
  dim_->setEnabled(!dish_.isActive());
  switch_->setChecked(dish_.isActive());
  switch_->setLabel(l10n.text(dish_texts::onSale));
  setSemanticLabel(dish_.name + QStringLiteral(", ") + subtitle);
}

void DishCard::resizeEvent(QResizeEvent* event) {
  MenuCard::resizeEvent(event);
  // Crossing the breakpoint while the card is open changes the thumbnail between 44 and 48.
  thumbnail_->setSide(thumbnailSideFor(this));
}

void DishCard::changeEvent(QEvent* event) {
  MenuCard::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) refresh();
}

}  // namespace corvel
