/*
 * Shows a choice through two stacked buttons built up front, so selecting swaps the visible one
 * instead of restyling it. Both share the callback, the height and the text. A tap only runs the
 * callback; the selection changes when setSelected is called. Each resize cuts the full label to
 * the new width for both buttons.
 */
#include "app/ui/choice_pill.h"

#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QFontMetrics>
#include <QStackedLayout>

namespace corvel {

ChoicePill::ChoicePill(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      label_(label),
      selected_(selected),
      selectedButton_(new PrimaryButton(label, this)),
      plainButton_(new SecondaryButton(label, this)) {
  setFixedHeight(pillHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  for (PillButton* button : {static_cast<PillButton*>(selectedButton_), static_cast<PillButton*>(plainButton_)}) {
    button->setButtonHeight(pillHeight);
    button->setOnPressed(onTap);
    button->setAccessibleName(label);
  }
  auto* stack = new QStackedLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(selectedButton_);
  stack->addWidget(plainButton_);
  // Must follow the creation of the stack, because setSelected casts layout() to QStackedLayout
  // without checking it.
  setSelected(selected);
}

void ChoicePill::setSelected(bool selected) {
  selected_ = selected;
  static_cast<QStackedLayout*>(layout())->setCurrentWidget(selected ? static_cast<QWidget*>(selectedButton_)
                                                                    : static_cast<QWidget*>(plainButton_));
}

QWidget* ChoicePill::button() const {
  return selected_ ? static_cast<QWidget*>(selectedButton_) : static_cast<QWidget*>(plainButton_);
}

QSize ChoicePill::sizeHint() const { return {selectedButton_->sizeHint().width(), pillHeight}; }

QSize ChoicePill::minimumSizeHint() const { return {pillHeight, pillHeight}; }

void ChoicePill::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitLabel();
}

void ChoicePill::fitLabel() {
  const int room = width() - 2 * PrimaryButton::defaultPadding;
  // Cuts label_ rather than the text now shown, so a pill that grows again gets its whole label
  // back. Below twice the padding, room is negative and counts as 0.
  const QString shown = QFontMetrics(selectedButton_->font()).elidedText(label_, Qt::ElideRight, std::max(0, room));
  selectedButton_->setText(shown);
  plainButton_->setText(shown);
}

}  // namespace corvel
