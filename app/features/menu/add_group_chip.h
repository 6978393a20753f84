#pragma once
// "+ Add" in the dish editor's option groups: a pill outlined with dashes (the brand colour while
// hovered, else light grey) around its label. Without an action it does nothing.

#include "app/ui/pressable_ink_tile.h"

#include <QString>

namespace corvel {

class AddGroupChip final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int chipHeight = 34;
  static constexpr int sidePadding = 14;

  explicit AddGroupChip(const QString& label, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  QString label() const { return label_; }
  // The dashes' colour now.
  QColor outlineColour() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
};

}  // namespace corvel
