/*
 * Lays out a wrapping label beside a switch and keeps the two in step, with the checked state held
 * by the switch alone.
 */
#include "app/features/menu/labeled_switch_row.h"

#include "app/features/menu/menu_switch.h"
#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>

namespace corvel {

LabeledSwitchRow::LabeledSwitchRow(const QString& label, bool value, std::function<void(bool)> onChanged,
                                   QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 4, 0, 4);
  row->setSpacing(12);
  label_ = new PlainLabel(label, appFont(14, 500), palette::text, this);
  label_->setWordWrap(true);
  row->addWidget(label_, 1);
  switch_ = new MenuSwitch(
      value,
      [this, onChanged](bool checked) {
        // The switch moves before the callback runs, so a callback that reads isChecked() already
        // gets the new value. The lambda captures this because switch_ is not yet assigned while
        // the MenuSwitch is being constructed.
        switch_->setChecked(checked);
        if (onChanged) onChanged(checked);
      },
      label, this);
  row->addWidget(switch_, 0, Qt::AlignVCenter);
}

void LabeledSwitchRow::setLabel(const QString& label) {
  label_->setText(label);
  switch_->setLabel(label);
}

bool LabeledSwitchRow::isChecked() const { return switch_->isChecked(); }

void LabeledSwitchRow::setChecked(bool value) { switch_->setChecked(value); }

}  // namespace corvel
