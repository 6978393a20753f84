#pragma once
// The interaction states a button or field is drawn from. An enabled component has any of
// `hovered`, `pressed` and `focused` that hold; a disabled one has exactly `disabled`.

#include <QFlags>
#include <Qt>

namespace corvel {

enum class InteractionState {
  hovered = 0x1,
  pressed = 0x2,
  focused = 0x4,
  disabled = 0x8,
};
Q_DECLARE_FLAGS(InteractionStates, InteractionState)
Q_DECLARE_OPERATORS_FOR_FLAGS(InteractionStates)

inline InteractionStates interactionStates(bool enabled, bool hovered, bool pressed, bool focused) {
  if (!enabled) return InteractionState::disabled;
  InteractionStates states;
  if (hovered) states |= InteractionState::hovered;
  if (pressed) states |= InteractionState::pressed;
  if (focused) states |= InteractionState::focused;
  return states;
}

// Focus that came from the keyboard (Tab, a shortcut, code) shows a focus ring; a click, a popup or
// the menu bar does not.
inline bool isKeyboardFocus(Qt::FocusReason reason) {
  return reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

}  // namespace corvel
