#pragma once
// The call-to-action button on a gradient. Same interaction states as the other buttons, but no
// press scale; the whole button is drawn at 45% opacity while disabled.

#include "app/ui/palette.h"
#include "app/ui/pressable_ink_tile.h"

#include <QColor>
#include <QPointF>
#include <optional>

class QGraphicsOpacityEffect;
class QHBoxLayout;

namespace corvel {

class ButtonLabel;

// A linear gradient between two points given as fractions of the button's size.
struct ButtonGradient {
  QColor from = QColor::fromRgb(palette::callToActionGradient.start);
  QColor to = QColor::fromRgb(palette::callToActionGradient.end);
  QPointF start{0, 0};  // top-left
  QPointF end{1, 1};    // bottom-right
};

// Disabled: none; pressed: black at 14%; hovered: white at 12%; else none.
std::optional<QColor> gradientButtonOverlay(InteractionStates states);

class GradientButton : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int largeMinimumHeight = 48;
  static constexpr int minimumButtonHeight = 44;
  static constexpr qreal disabledOpacity = 0.45;
  static constexpr qreal defaultCornerRadius = 12;

  explicit GradientButton(const QString& text = {}, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;
  void setIconName(const QString& name);
  void setChild(QWidget* child);
  ButtonLabel* label() const { return label_; }

  void setLarge(bool large);
  bool isLarge() const { return large_; }
  // 999 gives fully rounded ends.
  void setCornerRadius(qreal radius);
  void setGradient(const ButtonGradient& gradient);
  const ButtonGradient& gradient() const { return gradient_; }

  QSize sizeHint() const override;

 protected:
  void onStatesChanged(InteractionStates states) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void relayout();

  ButtonLabel* label_;
  QHBoxLayout* row_;
  bool large_ = false;
  qreal radius_ = defaultCornerRadius;
  ButtonGradient gradient_;
  QGraphicsOpacityEffect* dimming_ = nullptr;
};

}  // namespace corvel
