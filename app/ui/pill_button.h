#pragma once
// What the filled and the outlined button share: a pill of a given height around a ButtonLabel
// with horizontal padding, built on PressableInkTile, drawn from a fill, an optional border and an
// optional focus ring that the subclass resolves for the current state set.

#include "app/ui/pressable_ink_tile.h"

#include <QColor>
#include <optional>

class QHBoxLayout;

namespace corvel {

class ButtonLabel;

struct PillColors {
  QColor fill;
  QColor foreground;
  std::optional<QColor> border;  // drawn inside the edge
  qreal borderWidth = 0;
  std::optional<QColor> ring;  // 2 px, over the button
};

class PillButton : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int defaultHeight = 44;

  void setText(const QString& text);
  QString text() const;
  void setIconName(const QString& name);
  // A view of the caller's instead of icon and text (a progress ring while busy, say).
  void setChild(QWidget* child);
  ButtonLabel* label() const { return label_; }

  // None lets the content decide.
  void setButtonHeight(std::optional<int> height);
  void setHorizontalPadding(int padding);

  // The colours for the current states.
  PillColors currentColors() const { return resolve(states()); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  PillButton(const QString& text, int padding, QWidget* parent);
  virtual PillColors resolve(InteractionStates states) const = 0;
  // Subclasses call this when a colour setting changes.
  void restyle();

  void onStatesChanged(InteractionStates states) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  ButtonLabel* label_;
  QHBoxLayout* row_;
  std::optional<int> height_ = defaultHeight;
};

}  // namespace corvel
