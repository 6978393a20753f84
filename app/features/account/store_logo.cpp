/*
 * Shows a store's picture with its initials as the stand-by. The constructor chooses between two
 * builds: a NetworkImage that is given the initials, or the initials alone, with picture_ left
 * null. Painting and resizing test that pointer and do nothing of their own without a picture.
 */
#include "app/features/account/store_logo.h"

#include "app/features/account/store_initials_avatar.h"
#include "app/ui/images/network_image.h"
#include "app/ui/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace corvel {

StoreLogo::StoreLogo(const QString& storeName, const QString& logoUrl, NetworkImageLoader* loader, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("store-logo"));
  setFixedSize(sizeHint());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const QString url = logoUrl.trimmed();
  if (!url.isEmpty() && loader) {
    // Made without a parent, unlike in the other branch, because it is handed to the NetworkImage
    // and not to this layout.
    initials_ = new StoreInitialsAvatar(storeName);
    picture_ = new NetworkImage(loader, initials_, this);
    picture_->setObjectName(QStringLiteral("store-logo-picture"));
    // Connected before setUrl, so that a picture shown at once is not missed. The repaint is
    // needed because paintEvent draws the ground only once there is an image.
    connect(picture_, &NetworkImage::imageShown, this, qOverload<>(&QWidget::update));
    picture_->setUrl(url);
    layout->addWidget(picture_);
  } else {
    initials_ = new StoreInitialsAvatar(storeName, this);
    layout->addWidget(initials_);
  }
}

QSize StoreLogo::sizeHint() const { return {StoreInitialsAvatar::side, StoreInitialsAvatar::side}; }

// The white ground under a picture that has arrived; the initials paint their own square.
void StoreLogo::paintEvent(QPaintEvent*) {
  if (!picture_ || !picture_->hasImage()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(palette::surface));
  p.drawRoundedRect(QRectF(rect()), StoreInitialsAvatar::cornerRadius, StoreInitialsAvatar::cornerRadius);
}

void StoreLogo::resizeEvent(QResizeEvent*) {
  if (!picture_) return;
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(rect()), StoreInitialsAvatar::cornerRadius, StoreInitialsAvatar::cornerRadius);
  // The ground's rounded corners do not clip a child widget, so the picture gets a mask of the
  // same shape.
  picture_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

}  // namespace corvel
