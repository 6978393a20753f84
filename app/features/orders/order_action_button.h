#pragma once
// A button of the order detail's action row: the light colour fills it and draws its border, the
// dark one its icon and label. Two of them share a narrow column, so a label wider than its
// button is drawn smaller until it fits, never cut.

#include "app/ui/secondary_button.h"

#include <QRgb>
#include <QString>

namespace corvel {

class ShrinkToFitLabel;

class OrderActionButton final : public SecondaryButton {
  Q_OBJECT
 public:
  static constexpr int padding = 8;
  static constexpr int labelPixelSize = 12;

  OrderActionButton(const QString& label, const QString& iconName, QRgb light, QRgb dark, QWidget* parent);

  // The label as drawn.
  ShrinkToFitLabel* labelView() const { return labelView_; }

 private:
  ShrinkToFitLabel* labelView_ = nullptr;
};

}  // namespace corvel
