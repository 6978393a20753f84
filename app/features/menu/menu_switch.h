#pragma once
// The on/off switch of a menu row: the kit's toggle switch with a green track when on. Its label
// is what assistive technologies read for it; it is not drawn.

#include "app/ui/toggle_switch.h"

namespace corvel {

class MenuSwitch final : public ToggleSwitch {
  Q_OBJECT
 public:
  MenuSwitch(bool value, std::function<void(bool)> onChanged, const QString& label, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  QString label() const { return accessibleName(); }
};

}  // namespace corvel
