/*
 * Builds a combo box inside a box inside a frame and keeps changes made by code apart from choices
 * made by the user. A pick travels from the combo box's activated signal to the virtual chosen,
 * which a subclass turns into a value. The setters raise settingUp_ while they touch the combo
 * box, so filling it does not count as a choice. Labels and indexes are all this layer knows.
 */
#include "app/ui/app_dropdown.h"

#include "app/ui/field_box.h"
#include "app/ui/field_frame.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr int textInset = 12;
constexpr qreal chevronSize = 20;

// The picker drawn flat: the current option's label on one line with an ellipsis, and a
// chevron-down at the end. The list that opens is the combo box's own.
class DropdownPicker final : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const FieldTextStyle style = fieldTextStyle(!isEnabled());
    const QRectF chevron(width() - chevronSize - 4, (height() - chevronSize) / 2.0, chevronSize, chevronSize);
    // At a width of 200 the chevron starts at 176 and the text gets 176 - 12 - 4 = 160. A very
    // narrow picker stops at 0 instead of passing a negative width on to the eliding.
    const QRect textArea(textInset, 0, std::max(0, static_cast<int>(chevron.left()) - textInset - 4), height());
    painter.setFont(style.font);
    painter.setPen(style.color);
    const QString label = fontMetrics().elidedText(currentText(), Qt::ElideRight, textArea.width());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, label);
    paintIcon(painter, chevron, u"expand_more", style.color, chevronSize);
  }
};

class DropdownBox final : public FieldBoxBase {
 public:
  explicit DropdownBox(QWidget* picker) : FieldBoxBase(picker, false, nullptr) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->addWidget(picker, 1);
    setFixedHeight(AppDropdownBase::boxHeight);
  }
};

}  // namespace

AppDropdownBase::AppDropdownBase(QWidget* parent) : QWidget(parent) {
  picker_ = new DropdownPicker;
  picker_->setObjectName(QStringLiteral("dropdown-picker"));
  picker_->setFont(fieldTextStyle().font);
  // With this policy and a minimum length of 1 a long label does not widen the picker; the layout
  // sets the width and the label is elided.
  picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  picker_->setMinimumContentsLength(1);
  picker_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  connect(picker_, &QComboBox::activated, this, [this](int index) {
    if (!settingUp_) chosen(index);
  });
  box_ = new DropdownBox(picker_);
  box_->setObjectName(QStringLiteral("field-box"));
  frame_ = new FieldFrame(this);
  frame_->setChild(box_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  setFocusProxy(picker_);
}

void AppDropdownBase::setLabel(const QString& label) {
  frame_->setLabel(label);
  picker_->setAccessibleName(label);
}

InteractionStates AppDropdownBase::states() const { return box_->states(); }

// Adding items to an empty combo box selects the first one, so the wanted index is set last; -1
// leaves no choice shown.
void AppDropdownBase::setOptionLabels(const QStringList& labels, int currentIndex) {
  settingUp_ = true;
  picker_->clear();
  picker_->addItems(labels);
  picker_->setCurrentIndex(currentIndex);
  settingUp_ = false;
}

void AppDropdownBase::setCurrentIndex(int index) {
  settingUp_ = true;
  picker_->setCurrentIndex(index);
  settingUp_ = false;
}

}  // namespace corvel
