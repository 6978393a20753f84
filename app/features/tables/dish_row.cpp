#include "app/features/tables/dish_row.h"

#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/tables/quantity_stepper.h"
#include "app/features/tables/tables_text_style.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair hintOptionGroups{" nhóm tuỳ chọn", " option groups"};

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
  label_ = tablesLabel(QString(), QString(), tablesFont(this, hintPixelSize, false),
                       QColor::fromRgb(palette::mutedText), this);
  row->addWidget(label_);
  updateView();
}

void DishOptionGroupsHint::setDishId(QString dishId) {
  if (dishId == dishId_) return;
  dishId_ = std::move(dishId);
  updateView();
}

QString DishOptionGroupsHint::text() const { return label_->text(); }

void DishOptionGroupsHint::updateView() {
  const platform::AsyncValue<QList<OptionGroup>> groups = consumer_.watch(dishOptionGroupsProvider(dishId_));
  qsizetype active = 0;
  if (const QList<OptionGroup>* known = groups.valueOrNull()) {
    for (const OptionGroup& group : *known) {
      if (group.isActive()) ++active;
    }
  }
  label_->setText(active > 0 ? QString::number(active) + l10nOf(this).text(hintOptionGroups) : QString());
  setVisible(active > 0);
}

DishRow::DishRow(const Dish& dish, Actions actions, QWidget* parent)
    : QWidget(parent), dish_(dish), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("dish-row-") + dish.id);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(rowPadding, rowPadding, rowPadding, rowPadding);
  row->setSpacing(10);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(rowTextGap);
  name_ = new ElidedLabel(QString(), this);
  name_->setObjectName(QStringLiteral("dish-name"));
  name_->setMaxLines(2);
  name_->setFont(tablesFont(this, dishNamePixelSize, true));
  name_->setColor(QColor::fromRgb(palette::text));
  texts->addWidget(name_);
  price_ = tablesLabel(QStringLiteral("dish-price"), QString(), tablesFont(this, dishPricePixelSize, false),
                       QColor::fromRgb(palette::mutedText), this);
  texts->addWidget(price_);
  hint_ = new DishOptionGroupsHint(dish.id, this);
  texts->addWidget(hint_);
  texts->addStretch(1);
  row->addLayout(texts, 1);

  plus_ = new StepperButton(QStringLiteral("add"), true, this);
  plus_->setObjectName(QStringLiteral("dish-add"));
  plus_->setFixedSize(plusDiameter, plusDiameter);
  connect(plus_, &QAbstractButton::clicked, this, [this] {
    if (actions_.quickAdd) actions_.quickAdd(dish_);
  });
  row->addWidget(plus_, 0, Qt::AlignVCenter);
  stepper_ = new QuantityStepper(
      0,
      [this](int quantity) {
        if (actions_.setQuantity) actions_.setQuantity(dish_, quantity);
      },
      0, this);
  stepper_->setObjectName(QStringLiteral("dish-quantity"));
  row->addWidget(stepper_, 0, Qt::AlignVCenter);
  setDish(dish, 0);
}

void DishRow::setDish(const Dish& dish, int cartQuantity) {
  dish_ = dish;
  name_->setText(dish.name);
  price_->setText(formatMoney(dish.price));
  hint_->setDishId(dish.id);
  const bool inCart = cartQuantity >= 1;
  plus_->setVisible(!inCart);
  stepper_->setVisible(inCart);
  stepper_->setValue(cartQuantity);
}

void DishRow::setTileStyle(bool tile) {
  if (tile_ == tile) return;
  tile_ = tile;
  if (tile) {
    setFixedHeight(tileHeight);
  } else {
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
    return;
  }
  if (pressed_) painter.fillRect(rect(), withOpacity(palette::shade, 0.04));
  if (!first_) {
    painter.setPen(QPen(QColor::fromRgb(palette::divider), 1));
    painter.drawLine(QPointF(rowPadding, 0.5), QPointF(width() - rowPadding, 0.5));
  }
}

void DishRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  update();
}

void DishRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  update();
  if (rect().contains(event->position().toPoint()) && actions_.openOptions) actions_.openOptions(dish_);
}

}  // namespace corvel
