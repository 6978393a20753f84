#pragma once
// A small pill in a tone's tint with an optional icon and a one-line label in the tone's text
// colour (12 px, 11 dense, weight 600), elided when it has to shrink.

#include "app/ui/chip_tone.h"
#include "app/ui/states/content_switcher.h"

#include <QWidget>

namespace corvel {

class StatusChip : public QWidget, public SelfPainting {
  Q_OBJECT
 public:
  StatusChip(const QString& label, ChipTone tone, const QString& icon = {}, bool dense = false,
             QWidget* parent = nullptr);

  QString label() const { return label_; }
  ChipTone tone() const { return tone_; }
  QString icon() const { return icon_; }
  bool isDense() const { return dense_; }
  // The label as drawn now (elided when the chip is narrower than its text).
  QString shownLabel() const;
  // Shows another label or tone in place: the chip repaints itself, and asks its layout again
  // only when its size changes.
  void setLabel(const QString& label, ChipTone tone);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void paintWhole(QPainter& p) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int iconSize() const { return dense_ ? 12 : 14; }
  QRect labelRect() const;

  QString label_;
  ChipTone tone_;
  QString icon_;
  bool dense_;
};

}  // namespace corvel
