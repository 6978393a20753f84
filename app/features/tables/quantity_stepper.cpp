/*
 * Draws the round buttons and shows the number the caller has set. A press only reports the wanted
 * number through the callback; value_, the label and the minus button's state change when the
 * caller answers with setValue. Accessible names are kept out of the constructor and set on show
 * and on a language change while visible.
 */
#include "app/features/tables/quantity_stepper.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace corvel {
namespace {

constexpr int stepperIconSize = 18;
constexpr int stepperValueMinWidth = 28;
constexpr int stepperGap = 6;
constexpr int stepperValuePixelSize = 15;
constexpr TextPair decreaseText{"Giảm số lượng", "Decrease quantity"};
constexpr TextPair increaseText{"Tăng số lượng", "Increase quantity"};

}  // namespace

StepperButton::StepperButton(QString icon, bool filled, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), filled_(filled) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(diameter, diameter);
}

void StepperButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The inset is half the 1.5 outline, so the stroke ends at the widget's edge: a 32 wide button
  // gets a 30.5 wide circle, and 0.75 of stroke on each side makes 32 again.
  const QRectF circle = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  QColor fill;
  QColor ink;
  if (!isEnabled()) {
    fill = QColor::fromRgb(palette::surfaceMuted);
    ink = QColor::fromRgb(palette::disabledText);
  } else if (filled_) {
    fill = QColor::fromRgb(palette::accent);
    ink = QColor::fromRgb(palette::onAccent);
  } else {
    fill = QColor::fromRgb(palette::surface);
    ink = QColor::fromRgb(palette::text);
  }
  // A press darkens or tints whichever fill was chosen above, so neither kind needs a pressed
  // colour of its own.
  if (isEnabled() && isDown()) fill = compositeOver(withOpacity(palette::shade, 0.1), fill);
  painter.setBrush(fill);
  painter.setPen(filled_ || !isEnabled() ? QPen(Qt::NoPen) : QPen(QColor::fromRgb(palette::outline), 1.5));
  painter.drawEllipse(circle);
  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(palette::text), 2));
    painter.drawEllipse(circle);
  }
  paintIcon(painter, rect(), icon_, ink, stepperIconSize);
}

QuantityStepper::QuantityStepper(int value, OnChanged onChanged, int min, QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)), min_(min) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(stepperGap);
  minus_ = new StepperButton(QStringLiteral("remove"), false, this);
  minus_->setObjectName(QStringLiteral("quantity-minus"));
  valueLabel_ = new QLabel(this);
  valueLabel_->setObjectName(QStringLiteral("quantity-value"));
  valueLabel_->setAlignment(Qt::AlignCenter);
  valueLabel_->setMinimumWidth(stepperValueMinWidth);
  QFont bold = valueLabel_->font();
  bold.setPixelSize(stepperValuePixelSize);
  bold.setWeight(QFont::Bold);
  valueLabel_->setFont(bold);
  plus_ = new StepperButton(QStringLiteral("add"), true, this);
  plus_->setObjectName(QStringLiteral("quantity-plus"));
  row->addWidget(minus_);
  row->addWidget(valueLabel_);
  row->addWidget(plus_);
  connect(minus_, &QAbstractButton::clicked, this, [this] {
    // The bound is tested here as well as through the disabled state. The press leaves value_
    // alone: at 3 the callback gets 2, and the label still reads 3 until setValue(2).
    if (value_ > min_ && onChanged_) onChanged_(value_ - 1);
  });
  connect(plus_, &QAbstractButton::clicked, this, [this] {
    if (onChanged_) onChanged_(value_ + 1);
  });
  // Needs min_, the label and the minus button in place; a start value equal to min_ leaves minus
  // disabled from the outset.
  setValue(value);
}

void QuantityStepper::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  nameButtons();
}

void QuantityStepper::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A hidden stepper can skip this, because the next show names the buttons again.
  if (event->type() == QEvent::LocaleChange && isVisible()) nameButtons();
}

void QuantityStepper::nameButtons() {
  const AppLocalizations& texts = l10nOf(this);
  minus_->setAccessibleName(texts.text(decreaseText));
  plus_->setAccessibleName(texts.text(increaseText));
}

// Neither clamps nor calls onChanged_, so a caller may use it from inside that callback without
// starting a loop. A value below min_ is shown as given.
void QuantityStepper::setValue(int value) {
  value_ = value;
  valueLabel_->setText(QString::number(value));
  minus_->setEnabled(value > min_);
}

}  // namespace corvel
