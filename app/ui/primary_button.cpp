/*
 * A pure function maps interaction states and a background to pill colours, and the widget feeds
 * it the background it stores.
 */
#include "app/ui/primary_button.h"

namespace corvel {

PillColors primaryButtonColors(InteractionStates states, const QColor& background) {
  PillColors colors;
  // Disabled outranks the other states: returning here ignores the caller's background and leaves
  // the ring unset.
  if (states & InteractionState::disabled) {
    colors.fill = QColor::fromRgb(palette::surfaceMuted);
    colors.foreground = QColor::fromRgb(palette::mutedText);
    return colors;
  }
  colors.fill = states & (InteractionState::hovered | InteractionState::pressed)
                    ? compositeOver(withOpacity(palette::shade, 0.10), background)
                    : background;
  colors.foreground = QColor::fromRgb(palette::onAccent);
  if (states & InteractionState::focused) colors.ring = QColor::fromRgb(palette::text);
  return colors;
}

PrimaryButton::PrimaryButton(const QString& text, QWidget* parent) : PillButton(text, defaultPadding, parent) {
  // While the base constructor runs, a virtual call cannot reach this class's resolve(), so the
  // first styling waits for this body.
  restyle();
}

void PrimaryButton::setBackground(const QColor& color) {
  background_ = color;
  restyle();
}

PillColors PrimaryButton::resolve(InteractionStates states) const { return primaryButtonColors(states, background_); }

}  // namespace corvel
