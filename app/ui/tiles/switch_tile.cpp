/*
 * Wraps a toggle in a margin-free row. The toggle holds the only copy of the value, so reading and
 * setting both go straight to it.
 */
#include "app/ui/tiles/switch_tile.h"

#include "app/ui/toggle_switch.h"

#include <QHBoxLayout>

namespace corvel {

SwitchTile::SwitchTile(bool value, std::function<void(bool)> onChanged, const QString& semanticLabel, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("switch-tile"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  toggle_ = new ToggleSwitch(this);
  toggle_->setChecked(value);
  toggle_->setAccessibleName(semanticLabel);
  // Installed after the starting value is set, so that first setChecked cannot reach the handler
  // as a change.
  toggle_->setOnChanged(std::move(onChanged));
  row->addWidget(toggle_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SwitchTile::setValue(bool value) { toggle_->setChecked(value); }

bool SwitchTile::value() const { return toggle_->isChecked(); }

}  // namespace corvel
