/*
 * Puts one BouncingDots inside equal padding on all four sides; the centre alignment keeps it at
 * its own size instead of stretching it over the view.
 */
#include "app/ui/states/centered_loader.h"

#include "app/ui/palette.h"
#include "app/ui/splash/bouncing_dots.h"

#include <QVBoxLayout>

namespace corvel {

CenteredLoader::CenteredLoader(int padding, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("centered-loader"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding, padding, padding, padding);
  dots_ = new BouncingDots(loaderSize, QColor::fromRgb(palette::accent), BouncingDots::defaultCycle, this);
  layout->addWidget(dots_, 0, Qt::AlignCenter);
}

}  // namespace corvel
