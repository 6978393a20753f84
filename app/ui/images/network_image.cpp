/*
 * Shows a fallback widget until the image for the current URL is ready. setUrl uses the loader's
 * cache when it can and otherwise starts fetch, a coroutine that ends in showImage or
 * showFallback. Since URLs can change while a load is running, generation_ numbers the requests
 * and a late result with an old number is dropped.
 */
#include "app/ui/images/network_image.h"

#include "app/core/log/debug_log.h"
#include "app/ui/images/network_image_loader.h"
#include "platform/async/spawn.h"

#include <QPainter>

namespace corvel {

NetworkImage::NetworkImage(NetworkImageLoader* loader, QWidget* fallback, QWidget* parent)
    : QWidget(parent), loader_(loader), fallback_(fallback) {
  // Parenting ties the fallback's lifetime to this widget and lets it cover the same area.
  if (fallback) fallback->setParent(this);
}

QSize NetworkImage::sizeHint() const { return fallback_ ? fallback_->sizeHint() : QSize(); }

void NetworkImage::setUrl(const QString& url) {
  const QString trimmed = url.trimmed();
  // Setting the same URL again does nothing unless its last load failed, in which case it tries
  // again.
  if (trimmed == url_ && !trimmed.isEmpty() && !failed_) return;  // shown or on its way
  url_ = trimmed;
  // Raised before the empty and cached cases too, so that an older load still running cannot
  // overwrite what they show.
  ++generation_;
  failed_ = false;
  if (trimmed.isEmpty()) {
    showFallback();
    return;
  }
  const QUrl address(trimmed);
  if (loader_) {
    if (const std::optional<QImage> hit = loader_->cached(address)) {
      showImage(*hit);
      return;
    }
  }
  showFallback();
  platform::spawn(fetch(address, generation_), QStringLiteral("[image] "));
}

QCoro::Task<> NetworkImage::fetch(QUrl url, quint64 generation) {
  // The widget or loader may be destroyed while the load is suspended. After the co_await, members
  // are reached through this guarded pointer and not through "this".
  QPointer<NetworkImage> self(this);
  QPointer<NetworkImageLoader> loader = loader_;
  bool failed = false;
  QImage image;
  try {
    // Thrown inside the try so that a missing loader ends like a failed download.
    if (!loader) throw ImageLoadError("ảnh: không có bộ tải ảnh");
    image = co_await loader->load(url);
  } catch (const std::exception& error) {
    debugLog("[image] ", QStringLiteral("hiện hình thay thế: ") + QString::fromUtf8(error.what()));
    failed = true;
  } catch (...) {
    failed = true;
  }
  // If A starts as number 1 and B as number 2, A finishing last still carries 1 and is ignored.
  if (!self || self->generation_ != generation) co_return;
  if (failed) {
    self->failed_ = true;
    self->showFallback();
    // Emitted last, with failed_ already set, so a handler can call setUrl with the same address
    // to retry.
    Q_EMIT self->loadFailed();
  } else {
    self->showImage(image);
  }
}

void NetworkImage::showImage(const QImage& image) {
  image_ = image;
  if (fallback_) fallback_->hide();
  update();
  Q_EMIT imageShown();
}

void NetworkImage::showFallback() {
  image_ = QImage();
  if (fallback_) {
    fallback_->setGeometry(rect());
    fallback_->show();
  }
  update();
}

void NetworkImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fallback_) fallback_->setGeometry(rect());
}

void NetworkImage::paintEvent(QPaintEvent*) {
  if (image_.isNull() || width() <= 0 || height() <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Scales to cover the widget and crops the overflow evenly: a 400 x 200 image in a 100 x 100
  // widget becomes 200 x 100, drawn from x = -50.
  const QSize covered = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
  const QRect target(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
  painter.setClipRect(rect());
  painter.drawImage(target, image_);
}

}  // namespace corvel
