#pragma once
// The switcher of chips: the entering chip fades in over 180 ms (ease-out cubic) while it rises
// from 22% of its height below its place; the leaving one fades out behind it over 120 ms
// (ease-in cubic); clipped to the switcher.

#include "app/ui/states/content_switcher.h"

namespace corvel {

class AnimatedChipSwap : public CrossFadeSwitcher {
  Q_OBJECT
 public:
  explicit AnimatedChipSwap(QWidget* child = nullptr, Qt::Alignment alignment = Qt::AlignCenter,
                            QWidget* parent = nullptr);
};

}  // namespace corvel
