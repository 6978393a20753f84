#pragma once
// An icon button of the menu editors (a recipe line's remove control, an option's pencil): square,
// its icon takes the hover colour while the pointer is over it. Its label is its tooltip and what
// assistive technologies read.

#include "app/ui/pressable_ink_tile.h"

#include <QColor>

namespace corvel {

class MenuIconButton final : public PressableInkTile {
  Q_OBJECT
 public:
  struct Look {
    QString icon;
    QColor color;
    QColor hoverColor;
    int side = 44;
    qreal iconSize = 20;
  };

  MenuIconButton(Look look, const QString& label, std::function<void()> onPressed, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  QString label() const { return accessibleName(); }
  // The icon's colour now.
  QColor iconColor() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};

}  // namespace corvel
