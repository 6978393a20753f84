#pragma once
// The progress ring that a form's submit button shows in place of its text while the form is busy.

#include "app/ui/button_label.h"
#include "app/ui/palette.h"
#include "app/ui/progress_ring.h"

#include <QColor>
#include <QString>

namespace corvel {

// `Button` is a kit button with a label child (GradientButton, a PillButton).
template <typename Button>
void showSpinnerWhileBusy(Button* button, bool busy, int size, const QString& key) {
  const bool showing = button->label()->child() != nullptr;
  if (busy && !showing) {
    auto* ring = new ProgressRing(size, 2);
    ring->setObjectName(key);
    ring->setColor(QColor::fromRgb(palette::onAccent));
    button->setChild(ring);
  } else if (!busy && showing) {
    button->setChild(nullptr);
  }
}

}  // namespace corvel
