/*
 * Sets up a ToggleSwitch in the success colour. The starting value is set before the callback, so
 * construction cannot report it as a change.
 */
#include "app/features/menu/menu_switch.h"

#include "app/ui/palette.h"

namespace corvel {

MenuSwitch::MenuSwitch(bool value, std::function<void(bool)> onChanged, const QString& label, QWidget* parent)
    : ToggleSwitch(parent) {
  setOnColor(QColor::fromRgb(palette::success));
  setChecked(value);
  setOnChanged(std::move(onChanged));
  setLabel(label);
}

void MenuSwitch::setLabel(const QString& label) {
  setAccessibleName(label);
  setToolTip(label);
}

}  // namespace corvel
