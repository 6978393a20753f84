/*
 * Supplies the chip timings, shift and alignment to CrossFadeSwitcher, which does the animating;
 * without a child it starts empty, ready for setChild().
 */
#include "app/ui/chips/animated_chip_swap.h"

#include "app/ui/motion_duration.h"

namespace corvel {

AnimatedChipSwap::AnimatedChipSwap(QWidget* child, Qt::Alignment alignment, QWidget* parent)
    : CrossFadeSwitcher(
          {std::chrono::milliseconds(180), reverseDurationFor(std::chrono::milliseconds(180)), 0.22, alignment, false},
          parent) {
  setObjectName(QStringLiteral("animated-chip-swap"));
  if (child) setChild(child);
}

}  // namespace corvel
