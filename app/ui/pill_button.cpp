/*
 * Lays out a label in a pill and paints the pill around it from the colours that resolve() returns
 * for the current states. A state change reaches restyle(), which recolours the label and
 * schedules a repaint; paintEvent() then resolves the same states for fill, border and ring.
 */
#include "app/ui/pill_button.h"

#include "app/ui/app_fonts.h"
#include "app/ui/button_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace corvel {

PillButton::PillButton(const QString& text, int padding, QWidget* parent) : PressableInkTile(parent) {
  setMouseCursor(Qt::PointingHandCursor);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(padding, 0, padding, 0);
  row_->setSpacing(0);
  label_ = new ButtonLabel(this);
  label_->setTextFont(appFont(13.5, 700));
  label_->setIconSize(16);
  label_->setText(text);
  row_->addWidget(label_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The label gets no foreground in this constructor: restyle() calls resolve(), which is pure
  // virtual until the subclass is constructed.
  setButtonHeight(defaultHeight);
}

void PillButton::setText(const QString& text) {
  label_->setText(text);
  updateGeometry();
}

QString PillButton::text() const { return label_->text(); }

void PillButton::setIconName(const QString& name) {
  label_->setIconName(name);
  updateGeometry();
}

void PillButton::setChild(QWidget* child) {
  label_->setChild(child);
  // Passes the current foreground to the label again now that its content has changed.
  restyle();
  updateGeometry();
}

void PillButton::setButtonHeight(std::optional<int> height) {
  height_ = height;
  if (height_) {
    setFixedHeight(*height_);
  } else {
    // setFixedHeight() pins both the minimum and the maximum, so both have to be released.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  }
  updateGeometry();
}

void PillButton::setHorizontalPadding(int padding) {
  row_->setContentsMargins(padding, 0, padding, 0);
  updateGeometry();
}

QSize PillButton::sizeHint() const {
  QSize size = row_->sizeHint();
  if (height_) size.setHeight(*height_);
  return size;
}

QSize PillButton::minimumSizeHint() const {
  QSize size = row_->minimumSize();
  if (height_) size.setHeight(*height_);
  return size;
}

void PillButton::restyle() {
  label_->setForeground(resolve(states()).foreground);
  update();
}

void PillButton::onStatesChanged(InteractionStates) { restyle(); }

void PillButton::paintEvent(QPaintEvent*) {
  const PillColors colors = resolve(states());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect());
  // Half the height gives full round ends: 22 for a 44 px button. The 999 cap matters only above
  // 1998 px.
  const qreal radius = std::min<qreal>(999, box.height() / 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colors.fill);
  painter.drawRoundedRect(box, radius, radius);
  // A pen is centred on its path, so the path moves in by half the width: a 2 px line on a 44 px
  // pill is inset by 1 with radius 21.
  auto strokeInside = [&](const QColor& color, qreal width) {
    const qreal half = width / 2;
    const QRectF edge = box.adjusted(half, half, -half, -half);
    const qreal r = std::max<qreal>(0, radius - half);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawRoundedRect(edge, r, r);
  };
  if (colors.border && colors.borderWidth > 0) strokeInside(*colors.border, colors.borderWidth);
  // Drawn last, so the ring covers the border where they overlap.
  if (colors.ring) strokeInside(*colors.ring, 2);
}

}  // namespace corvel
