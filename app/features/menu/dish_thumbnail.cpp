/*
 * Paints a dish's square by itself and uses a hidden child image just to load the photo. Setting
 * an address replaces that child, its signals ask for a repaint, and paintEvent then chooses
 * between the loaded photo and the initial on the name's colour.
 */
#include "app/features/menu/dish_thumbnail.h"

#include "app/features/menu/dish_initial.h"
#include "app/ui/app_fonts.h"
#include "app/ui/color_for_name.h"
#include "app/ui/images/network_image.h"
#include "app/ui/images/network_image_loader.h"
#include "app/ui/palette.h"

#include <QPainter>
#include <QPainterPath>

namespace corvel {

DishThumbnail::DishThumbnail(const QString& name, const QString& imageUrl, int size, NetworkImageLoader* loader,
                             QWidget* parent)
    : QWidget(parent), loader_(loader), name_(name), size_(size) {
  setObjectName(QStringLiteral("dish-thumbnail"));
  setFixedSize(size_, size_);
  setImageUrl(imageUrl);
}

void DishThumbnail::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  update();
}

void DishThumbnail::setImageUrl(const QString& imageUrl) {
  const QString url = imageUrl.trimmed();
  // An unchanged address normally keeps its photo. If it has none because there was no loader, the
  // call goes on and tries again.
  if (url == url_ && (photo_ || url.isEmpty())) return;
  url_ = url;
  // Deleting the old image also ends its connections, so a late load of the former address cannot
  // repaint this square.
  delete photo_;
  photo_ = nullptr;
  if (!url_.isEmpty() && loader_) {
    photo_ = new NetworkImage(loader_, nullptr, this);
    photo_->setObjectName(QStringLiteral("dish-thumbnail-photo"));
    photo_->hide();
    // Connected before the address is set, so a signal sent during setUrl is not missed.
    connect(photo_, &NetworkImage::imageShown, this, qOverload<>(&QWidget::update));
    connect(photo_, &NetworkImage::loadFailed, this, qOverload<>(&QWidget::update));
    photo_->setUrl(url_);
  }
  update();
}

void DishThumbnail::setSide(int size) {
  if (size == size_) return;
  size_ = size;
  setFixedSize(size_, size_);
  update();
}

bool DishThumbnail::showsPhoto() const { return photo_ && photo_->hasImage(); }

QString DishThumbnail::initial() const { return dishInitial(name_); }

void DishThumbnail::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Side 50 gives a radius of 14, and an initial of size 20 below.
  const qreal radius = radiusFactor * size_;
  QPainterPath square;
  square.addRoundedRect(QRectF(rect()), radius, radius);
  if (showsPhoto()) {
    painter.setClipPath(square);
    const QImage image = photo_->image();
    // Scales the photo to cover the square and centres it. On side 50, a 200 by 100 photo becomes
    // 100 by 50 and starts at x = -25, so the clip cuts 25 from each side.
    const QSize covered = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    painter.drawImage(target, image);
    return;
  }
  painter.fillPath(square, colorForName(name_));
  painter.setFont(appFont(initialFactor * size_, 700));
  painter.setPen(QColor::fromRgb(palette::onAccent));
  painter.drawText(rect(), Qt::AlignCenter, initial());
}

}  // namespace corvel
