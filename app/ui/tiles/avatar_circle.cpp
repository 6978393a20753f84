#include "app/ui/tiles/avatar_circle.h"

#include "app/ui/app_fonts.h"
#include "app/ui/color_for_name.h"
#include "app/ui/images/network_image.h"
#include "app/ui/initials_of.h"
#include "app/ui/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace corvel {

InitialsView::InitialsView(const QString& name, int size, QWidget* parent)
    : QWidget(parent), name_(name), initials_(initialsOf(name)), size_(size) {
  setObjectName(QStringLiteral("avatar-initials"));
  setFont(appFont(0.38 * size, 700));
}

void InitialsView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // The colour comes from the whole name, so people with equal initials can still differ in
  // colour.
  p.setBrush(colorForName(name_));
  p.drawEllipse(QRectF(rect()));
  p.setPen(QColor::fromRgb(palette::onAccent));
  p.setFont(font());
  p.drawText(rect(), Qt::AlignCenter, initials_);
}

AvatarCircle::AvatarCircle(const QString& name, const QString& photoUrl, int size, NetworkImageLoader* loader,
                           QWidget* parent)
    : QWidget(parent), size_(size) {
  setObjectName(QStringLiteral("avatar-circle"));
  setFixedSize(size, size);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // An address of spaces only becomes empty here and counts as no photo.
  const QString url = photoUrl.trimmed();
  if (!url.isEmpty() && loader) {
    initials_ = new InitialsView(name, size);
    photo_ = new NetworkImage(loader, initials_, this);
    photo_->setUrl(url);
    layout->addWidget(photo_);
  } else {
    initials_ = new InitialsView(name, size, this);
    layout->addWidget(initials_);
  }
  applyMask();
}

// The mask does not follow the size by itself, so it is rebuilt on every resize.
void AvatarCircle::resizeEvent(QResizeEvent*) { applyMask(); }

void AvatarCircle::applyMask() {
  // The photo is clipped to the circle; the initials draw their own circle (anti-aliased).
  if (photo_) photo_->setMask(QRegion(rect(), QRegion::Ellipse));
}

}  // namespace corvel
