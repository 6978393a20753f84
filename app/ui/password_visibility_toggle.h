#pragma once
// The eye button of password fields: an open eye while the password is hidden, a struck-through eye
// while it is shown (18 px, muted ink, 4 px padding on its right), with a tooltip that says what a
// press does. Its element key is "app-password-reveal". No action leaves it disabled.

#include "app/ui/pressable_ink_tile.h"

namespace corvel {

class PasswordVisibilityToggle : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr qreal iconSize = 18;

  explicit PasswordVisibilityToggle(QWidget* parent = nullptr);

  void setRevealed(bool revealed);
  bool isRevealed() const { return revealed_; }
  // The tooltip (and accessible name), chosen by the owner for the current state.
  void setTooltipText(const QString& text);

  // "visibility" while hidden, "visibility_off" while revealed.
  QString iconName() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool revealed_ = false;
};

}  // namespace corvel
