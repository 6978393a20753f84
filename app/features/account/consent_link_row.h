#pragma once
// A way out of the terms consent page: a pressable line at least 44 high with an 18 px icon, 10 px,
// the label (14 px, bold, underlined while hovered) and a small chevron, in the accent or, for a
// destructive row, the destructive red; pressed scale 0.97.

#include "app/ui/pressable_ink_tile.h"

#include <QString>
#include <functional>

namespace corvel {

class IconView;
class PlainLabel;

class ConsentLinkRow final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int minHeight = 44;
  static constexpr int iconSize = 18;

  ConsentLinkRow(const QString& icon, const QString& label, std::function<void()> action, bool destructive,
                 const QString& key, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  QString label() const;
  bool isDestructive() const { return destructive_; }

 protected:
  void onStatesChanged(InteractionStates states) override;

 private:
  bool destructive_;
  PlainLabel* label_;
};

}  // namespace corvel
