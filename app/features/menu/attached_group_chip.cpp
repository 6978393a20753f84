/*
 * Builds a pill from an elided name and a remove button, both fed from the one stored group.
 * setGroup is the single place that pushes a group into the children, so the constructor calls it
 * last, once both exist. The width asked for follows the name up to a cap, and the background is
 * painted behind the child widgets.
 */
#include "app/features/menu/attached_group_chip.h"

#include "app/features/menu/menu_icon_button.h"
#include "app/ui/app_fonts.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace corvel {
namespace {

constexpr int chipLeftPadding = 12;
constexpr int chipRightPadding = 4;

MenuIconButton::Look chipRemoveLook() {
  MenuIconButton::Look look;
  look.icon = QStringLiteral("close");
  look.color = QColor::fromRgb(palette::accentStrong);
  look.hoverColor = QColor::fromRgb(palette::danger);
  look.side = 26;
  look.iconSize = 16;
  return look;
}

}  // namespace

AttachedGroupChip::AttachedGroupChip(const OptionGroup& group, std::function<void(const OptionGroup&)> onRemove,
                                     QWidget* parent)
    : QWidget(parent), group_(group) {
  setObjectName(QStringLiteral("attached-group-chip"));
  setFixedHeight(chipHeight);
  // Maximum makes sizeHint the upper limit: the chip may be squeezed by its layout but doesn't
  // grow past its content.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(chipLeftPadding, 0, chipRightPadding, 0);
  row->setSpacing(2);
  name_ = new ElidedLabel({}, this);
  name_->setObjectName(QStringLiteral("attached-group-name"));
  name_->setFont(appFont(13, 600));
  name_->setColor(QColor::fromRgb(palette::accentText));
  row->addWidget(name_, 1);
  // The group is read at the time of the click, so after setGroup the callback gets the current
  // group and not the one from construction. An empty callback makes the click do nothing.
  remove_ = new MenuIconButton(
      chipRemoveLook(), {},
      [this, onRemove] {
        if (onRemove) onRemove(group_);
      },
      this);
  remove_->setObjectName(QStringLiteral("attached-group-remove"));
  row->addWidget(remove_, 0, Qt::AlignVCenter);
  setGroup(group);
}

void AttachedGroupChip::setGroup(const OptionGroup& group) {
  group_ = group;
  name_->setText(group_.name);
  remove_->setLabel(group_.name);
  setAccessibleName(group_.name);
  updateGeometry();
}

QSize AttachedGroupChip::sizeHint() const {
  const int text = static_cast<int>(std::ceil(QFontMetricsF(name_->font()).horizontalAdvance(group_.name))) + 1;
  // The 2 is the row's spacing and must match setSpacing in the constructor. A name 300 wide
  // counts as 220, so the chip asks for 12 + 220 + 2 + the button's width + 4.
  const int width = chipLeftPadding + std::min(text, maxNameWidth) + 2 + remove_->sizeHint().width() + chipRightPadding;
  return {width, chipHeight};
}

void AttachedGroupChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(palette::accentTint));
  const qreal radius = height() / 2.0;
  painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

}  // namespace corvel
