#pragma once
// The outlined button: white (or the caller's fill) with a 1.5 px line border and ink text.

#include "app/ui/palette.h"
#include "app/ui/pill_button.h"

namespace corvel {

struct SecondaryButtonStyle {
  QColor background = QColor::fromRgb(palette::surface);
  QColor foreground = QColor::fromRgb(palette::text);
  QColor border = QColor::fromRgb(palette::outline);
};

// Hovered or pressed (when enabled): #F1F5F9 at 90% over the fill; disabled: grey text; focused: a
// 2 px brand ring. The border stays as given.
PillColors secondaryButtonColors(InteractionStates states, const SecondaryButtonStyle& style = {});

class SecondaryButton : public PillButton {
  Q_OBJECT
 public:
  static constexpr int defaultPadding = 16;
  static constexpr qreal borderWidth = 1.5;

  explicit SecondaryButton(const QString& text = {}, QWidget* parent = nullptr);

  void setBackground(const QColor& color);
  void setForeground(const QColor& color);
  void setBorderColor(const QColor& color);
  const SecondaryButtonStyle& buttonStyle() const { return style_; }

 protected:
  PillColors resolve(InteractionStates states) const override;

 private:
  SecondaryButtonStyle style_;
};

}  // namespace corvel
