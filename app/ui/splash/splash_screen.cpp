/*
 * Builds the splash column once, in the constructor; afterwards the layout and the loader do the
 * work. The parts are made without a parent, and adding them to the column, which is installed on
 * the screen, makes the screen their owner. The loader is chosen before the column is filled, and
 * a later change of the motion setting doesn't replace it.
 */
#include "app/ui/splash/splash_screen.h"

#include "app/ui/motion/motion_seam.h"
#include "app/ui/painters/brand_mark.h"
#include "app/ui/painters/brand_wordmark.h"
#include "app/ui/splash/bouncing_dots.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvel {

SplashScreen::SplashScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("splash-screen"));

  auto* mark = new BrandMark(markSize);
  mark->setObjectName(QStringLiteral("splash-brand-mark"));
  auto* wordmark = new BrandWordmark(wordmarkSize);
  wordmark->setObjectName(QStringLiteral("splash-wordmark"));

  auto* caption = new QLabel(subtitle());
  caption->setObjectName(QStringLiteral("splash-subtitle"));
  caption->setTextFormat(Qt::PlainText);
  // Font and palette are changed as copies of the label's own, so what isn't set here keeps its
  // inherited value.
  QFont font = caption->font();
  font.setPixelSize(subtitlePixelSize);
  caption->setFont(font);
  QPalette colours = caption->palette();
  colours.setColor(QPalette::WindowText, QColor::fromRgba(subtitleColor));
  caption->setPalette(colours);

  QWidget* loader = nullptr;
  if (motion_seam::reducedMotion(this)) {
    // The still row gets loaderSize as its height, the same as the bouncing box, so the column is
    // equally high in both cases. The object names tell which one was built.
    loader = new StaticDots(stillDotDiameter, stillDotMargin, loaderSize, QColor::fromRgba(loaderColor));
    loader->setObjectName(QStringLiteral("splash-loader-still"));
  } else {
    loader = new BouncingDots(loaderSize, QColor::fromRgba(loaderColor));
    loader->setObjectName(QStringLiteral("splash-loader"));
  }

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // No spacing of the layout's own, so the gap constants are the exact distances.
  column->setSpacing(0);
  // This stretch and its equal at the end share the spare height and keep the column in the
  // middle.
  column->addStretch(1);
  column->addWidget(mark, 0, Qt::AlignHCenter);
  column->addSpacing(gapAfterMark);
  column->addWidget(wordmark, 0, Qt::AlignHCenter);
  column->addSpacing(gapAfterWordmark);
  column->addWidget(caption, 0, Qt::AlignHCenter);
  column->addSpacing(gapAfterSubtitle);
  column->addWidget(loader, 0, Qt::AlignHCenter);
  column->addStretch(1);
}

}  // namespace corvel
