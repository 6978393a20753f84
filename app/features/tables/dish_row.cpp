/*
 * Draws one dish of the order screen and turns input on it into calls of the owner's Actions. The
 * row keeps no cart state: the owner passes dish and quantity to setDish, which fills the labels
 * and picks the "+" or the stepper, and a click on either only reports back. One set of child
 * widgets serves both looks, with placeParts moving them about the grid when setTileStyle
 * switches. The option-group hint watches its own provider and refreshes independently of the row.
 */
#include "app/features/tables/dish_row.h"

#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/tables/quantity_stepper.h"
#include "app/features/tables/tables_text_style.h"
#include "app/ui/announced_role.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

// Starts with a space because the count goes directly before it, as in "2 option groups".
constexpr TextPair hintOptionGroups{" nhóm tuỳ chọn", " option groups"};
constexpr TextPair addToCart{"Thêm vào giỏ", "Add to cart"};

constexpr int tileRadius = 16;
constexpr int rowPadding = 14;
constexpr int rowTextGap = 3;
constexpr int dishNamePixelSize = 14;
constexpr int dishPricePixelSize = 13;
constexpr int hintPixelSize = 12;

}  // namespace

DishOptionGroupsHint::DishOptionGroupsHint(QString dishId, QWidget* parent)
    : QWidget(parent), dishId_(std::move(dishId)), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("dish-option-groups-hint"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  label_ = new ElidedLabel(QString(), this);
  label_->setFont(tablesFont(this, hintPixelSize, false));
  label_->setColor(QColor::fromRgb(palette::mutedText));
  row->addWidget(label_);
  // Comes after the label is built, since updateView writes to it; the first watch also happens
  // here.
  updateView();
}

void DishOptionGroupsHint::setDishId(QString dishId) {
  // setDish passes the id on every update, so an unchanged one must not cause a new watch and
  // relayout.
  if (dishId == dishId_) return;
  dishId_ = std::move(dishId);
  updateView();
}

QString DishOptionGroupsHint::text() const { return label_->text(); }

// Watches the provider for the current dishId_, so a call after setDishId follows the new dish.
// Groups that are unknown count as none: three known groups with two active show "2 option
// groups", while no value or no active group leaves the text empty.
void DishOptionGroupsHint::updateView() {
  const platform::AsyncValue<QList<OptionGroup>> groups = consumer_.watch(dishOptionGroupsProvider(dishId_));
  qsizetype active = 0;
  if (const QList<OptionGroup>* known = groups.valueOrNull()) {
    for (const OptionGroup& group : *known) {
      if (group.isActive()) ++active;
    }
  }
  label_->setText(active > 0 ? QString::number(active) + l10nOf(this).text(hintOptionGroups) : QString());
  // Hidden rather than just blank, because a layout skips hidden widgets and then leaves no line
  // or gap under the price.
  setVisible(active > 0);
}

// Creates the parts empty, places them as a list row, then lets setDish fill them. The row starts
// with quantity 0, so it shows the "+" until the owner passes the cart's quantity.
DishRow::DishRow(const Dish& dish, Actions actions, QWidget* parent)
    : QWidget(parent), dish_(dish), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("dish-row-") + dish.id);
  setCursor(Qt::PointingHandCursor);
  announceAsButton(this);
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(rowPadding, rowPadding, rowPadding, rowPadding);
  grid_->setHorizontalSpacing(10);
  grid_->setVerticalSpacing(rowTextGap);
  name_ = new ElidedLabel(QString(), this);
  name_->setObjectName(QStringLiteral("dish-name"));
  name_->setMaxLines(2);
  name_->setFont(tablesFont(this, dishNamePixelSize, true));
  name_->setColor(QColor::fromRgb(palette::text));
  figures_ = new QWidget(this);
  auto* figuresColumn = new QVBoxLayout(figures_);
  figuresColumn->setContentsMargins(0, 0, 0, 0);
  figuresColumn->setSpacing(rowTextGap);
  price_ = tablesLabel(QStringLiteral("dish-price"), QString(), tablesFont(this, dishPricePixelSize, false),
                       QColor::fromRgb(palette::mutedText), figures_);
  figuresColumn->addWidget(price_);
  hint_ = new DishOptionGroupsHint(dish.id, figures_);
  figuresColumn->addWidget(hint_);

  control_ = new QWidget(this);
  auto* controlRow = new QHBoxLayout(control_);
  controlRow->setContentsMargins(0, 0, 0, 0);
  plus_ = new StepperButton(QStringLiteral("add"), true, control_);
  plus_->setObjectName(QStringLiteral("dish-add"));
  plus_->setFixedSize(plusDiameter, plusDiameter);
  plus_->setAccessibleName(l10nOf(this).text(addToCart));
  connect(plus_, &QAbstractButton::clicked, this, [this] {
    // Reads dish_ at the time of the click, so after setDish the action gets the new dish and not
    // the one the row was built with.
    if (actions_.quickAdd) actions_.quickAdd(dish_);
  });
  controlRow->addWidget(plus_);
  stepper_ = new QuantityStepper(
      0,
      [this](int quantity) {
        if (actions_.setQuantity) actions_.setQuantity(dish_, quantity);
      },
      0, control_);
  stepper_->setObjectName(QStringLiteral("dish-quantity"));
  controlRow->addWidget(stepper_);
  placeParts();
  setDish(dish, 0);
}

// Takes the three parts out of the grid before adding them again, so none is held in two cells. On
// the first call they aren't in the grid yet and the removal does nothing.
void DishRow::placeParts() {
  grid_->removeWidget(name_);
  grid_->removeWidget(figures_);
  grid_->removeWidget(control_);
  if (tile_) {
    // The name over the whole tile; the price and the control share the row under it.
    grid_->addWidget(name_, 0, 0, 1, 2, Qt::AlignTop);
    grid_->addWidget(figures_, 1, 0, Qt::AlignBottom);
    grid_->addWidget(control_, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    // Row 0 takes the tile's spare height, so the price and the control stay at the bottom whether
    // the name needs one line or two.
    grid_->setRowStretch(0, 1);
  } else {
    grid_->addWidget(name_, 0, 0);
    grid_->addWidget(figures_, 1, 0);
    // Spans both rows of the second column, which centres the control against the name and price
    // together.
    grid_->addWidget(control_, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    // The grid remembers a row's stretch, so the tile's value has to be reset when going back to a
    // list row.
    grid_->setRowStretch(0, 0);
  }
  grid_->setColumnStretch(0, 1);
}

// Safe to call repeatedly with new data, as it replaces everything that depends on the dish.
// Quantity 0 shows the "+"; quantity 3 hides it and shows the stepper at 3.
void DishRow::setDish(const Dish& dish, int cartQuantity) {
  dish_ = dish;
  name_->setText(dish.name);
  price_->setText(formatMoney(dish.price));
  // Built from the two labels, so it has to follow their setText calls, or it would announce the
  // previous dish.
  setAccessibleName(name_->text() + QStringLiteral(", ") + price_->text());
  hint_->setDishId(dish.id);
  const bool inCart = cartQuantity >= 1;
  plus_->setVisible(!inCart);
  stepper_->setVisible(inCart);
  stepper_->setValue(cartQuantity);
}

void DishRow::setTileStyle(bool tile) {
  if (tile_ == tile) return;
  tile_ = tile;
  placeParts();
  if (tile) {
    setFixedHeight(tileHeight);
  } else {
    // setFixedHeight pins both the minimum and the maximum, so both are released here; with only
    // one reset the row would still be bound to the tile's height on that side.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  }
  update();
}

void DishRow::setFirst(bool first) {
  if (first_ == first) return;
  first_ = first;
  update();
}

void DishRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (tile_) {
    QColor fill = QColor::fromRgb(palette::surface);
    if (pressed_) fill = compositeOver(withOpacity(palette::shade, 0.05), fill);
    painter.setPen(QPen(QColor::fromRgb(palette::outline), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), tileRadius, tileRadius);
    // A tile has its own outline, so it returns before the divider and first_ has no effect on it.
    return;
  }
  if (pressed_) painter.fillRect(rect(), withOpacity(palette::shade, 0.04));
  if (!first_) {
    painter.setPen(QPen(QColor::fromRgb(palette::divider), 1));
    // At y 0.5 the 1 px line fills the top pixel row, and it is inset by the same 14 px as the
    // content.
    painter.drawLine(QPointF(rowPadding, 0.5), QPointF(width() - rowPadding, 0.5));
  }
}

void DishRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // The base handler isn't called for the left button, so the event stays accepted and the
  // matching release comes to this row.
  pressed_ = true;
  update();
}

void DishRow::mouseReleaseEvent(QMouseEvent* event) {
  // A release counts only after a left press on this row; others go to the base class.
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  update();
  // Sliding off the row before letting go cancels the tap. The pressed look is cleared first, and
  // the callback comes last, so nothing here runs on the row after openOptions returns.
  if (rect().contains(event->position().toPoint()) && actions_.openOptions) actions_.openOptions(dish_);
}

}  // namespace corvel
