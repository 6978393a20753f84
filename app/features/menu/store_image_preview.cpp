/*
 * Paints the photo box from one derived state: setUrl, setBusy and the signals of a hidden image
 * loader change the fields and ask for a repaint, and paintEvent asks shownState what to draw. The
 * loader is replaced for each new address, so its picture and its failure belong to the current
 * one. The ring is a separate child widget, so it needs placing again on each resize.
 */
#include "app/features/menu/store_image_preview.h"

#include "app/ui/icons.h"
#include "app/ui/images/network_image.h"
#include "app/ui/images/network_image_loader.h"
#include "app/ui/palette.h"
#include "app/ui/progress_ring.h"

#include <QPainter>
#include <QPainterPath>

namespace corvel {

StoreImagePreview::StoreImagePreview(NetworkImageLoader* loader, QWidget* parent)
    : QWidget(parent), loader_(loader), ring_(new ProgressRing(ringSize, 3, this)) {
  setObjectName(QStringLiteral("store-image-preview"));
  ring_->setObjectName(QStringLiteral("store-image-busy"));
  ring_->hide();
}

void StoreImagePreview::setUrl(const QString& url) {
  const QString trimmed = url.trimmed();
  if (trimmed == url_) return;
  url_ = trimmed;
  failed_ = false;
  // Deleting the old loader also ends its connections, so a late result for the previous address
  // cannot change failed_ for the new one.
  delete photo_;
  photo_ = nullptr;
  if (!url_.isEmpty()) {
    // Never shown itself: it loads, and the box paints its picture inside the rounded clip.
    photo_ = new NetworkImage(loader_, nullptr, this);
    photo_->setObjectName(QStringLiteral("store-image-photo"));
    photo_->hide();
    connect(photo_, &NetworkImage::imageShown, this, [this] {
      failed_ = false;
      update();
    });
    connect(photo_, &NetworkImage::loadFailed, this, [this] {
      failed_ = true;
      update();
    });
    // Comes after both connects, so a result reported during this call is still noticed.
    photo_->setUrl(url_);
  }
  update();
}

void StoreImagePreview::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  ring_->setVisible(busy);
  placeRing();
  update();
}

// The order is the priority: busy hides even a loaded photo, and a picture that is present wins
// over failed_.
QString StoreImagePreview::shownState() const {
  if (busy_) return QStringLiteral("busy");
  if (url_.isEmpty()) return QStringLiteral("empty");
  if (photo_ && photo_->hasImage()) return QStringLiteral("photo");
  return failed_ ? QStringLiteral("broken") : QStringLiteral("loading");
}

void StoreImagePreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeRing();
}

void StoreImagePreview::placeRing() {
  ring_->setGeometry((width() - ringSize) / 2, (height() - ringSize) / 2, ringSize, ringSize);
}

void StoreImagePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(box, radius, radius);
  painter.fillPath(shape, QColor::fromRgb(palette::surfaceMuted));
  const QString state = shownState();
  if (state == QLatin1String("photo")) {
    painter.save();
    painter.setClipPath(shape);
    const QImage image = photo_->image();
    // Scales to cover, then centres the overflow: a 400x200 image in a 100x100 box becomes 200x100
    // drawn from x = -50, and the clip cuts 50 off each side.
    const QSize covered = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    painter.drawImage(target, image);
    painter.restore();
  } else if (state == QLatin1String("broken") || state == QLatin1String("empty")) {
    paintIcon(painter, QRectF(rect()), state == QLatin1String("broken") ? u"broken_image" : u"image",
              QColor::fromRgb(palette::disabledText), iconSize);
  }
  painter.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shape);
}

}  // namespace corvel
