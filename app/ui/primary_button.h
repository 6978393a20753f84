#pragma once
// The filled button: a pill in the brand colour (or the caller's) with white text, 13.5 px bold.

#include "app/ui/palette.h"
#include "app/ui/pill_button.h"

namespace corvel {

// Disabled: #F1F5F9 with grey text; hovered or pressed: black at 10% over the fill; focused: a
// 2 px ink ring.
PillColors primaryButtonColors(InteractionStates states, const QColor& background = QColor::fromRgb(palette::accent));

class PrimaryButton : public PillButton {
  Q_OBJECT
 public:
  static constexpr int defaultPadding = 18;

  explicit PrimaryButton(const QString& text = {}, QWidget* parent = nullptr);

  void setBackground(const QColor& color);
  QColor background() const { return background_; }

 protected:
  PillColors resolve(InteractionStates states) const override;

 private:
  QColor background_ = QColor::fromRgb(palette::accent);
};

}  // namespace corvel
