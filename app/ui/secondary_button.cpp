/*
 * Derives the outlined button's colours from its states and a style struct that the widget stores.
 * Each setter changes one field of that struct and restyles, so the other fields keep their
 * values.
 */
#include "app/ui/secondary_button.h"

namespace corvel {

PillColors secondaryButtonColors(InteractionStates states, const SecondaryButtonStyle& style) {
  PillColors colors;
  const bool disabled = states.testFlag(InteractionState::disabled);
  // A disabled button keeps its plain background even under the pointer. Otherwise the tint covers
  // 90%, and a tenth of the caller's background still shows through.
  colors.fill = !disabled && (states & (InteractionState::hovered | InteractionState::pressed))
                    ? compositeOver(withOpacity(palette::surfaceMuted, 0.90), style.background)
                    : style.background;
  colors.foreground = disabled ? QColor::fromRgb(palette::mutedText) : style.foreground;
  colors.border = style.border;
  colors.borderWidth = SecondaryButton::borderWidth;
  if (!disabled && states.testFlag(InteractionState::focused)) colors.ring = QColor::fromRgb(palette::accent);
  return colors;
}

SecondaryButton::SecondaryButton(const QString& text, QWidget* parent) : PillButton(text, defaultPadding, parent) {
  // The base constructor cannot reach this class's resolve(), so styling starts here.
  restyle();
}

void SecondaryButton::setBackground(const QColor& color) {
  style_.background = color;
  restyle();
}

void SecondaryButton::setForeground(const QColor& color) {
  style_.foreground = color;
  restyle();
}

void SecondaryButton::setBorderColor(const QColor& color) {
  style_.border = color;
  restyle();
}

PillColors SecondaryButton::resolve(InteractionStates states) const { return secondaryButtonColors(states, style_); }

}  // namespace corvel
